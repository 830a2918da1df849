#pragma once
// The standard easing curves on progress t in [0, 1].
namespace lx::easing {

float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float easeIn(float t, float rate);     // t^rate
float easeOut(float t, float rate);    // t^(1/rate)
float easeInOut(float t, float rate);  // t^rate on each half, mirrored
float backIn(float t);                 // overshoot 1.70158
float backOut(float t);
float backInOut(float t);
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);
float quadInOut(float t);

}  // namespace lx::easing
