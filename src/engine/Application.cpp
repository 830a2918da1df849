/*
 * Remembers the application object constructed last; destroying an older one leaves that pointer
 * alone.
 */
#include "engine/Application.h"

namespace lx {

namespace {
Application* current = nullptr;
}  // namespace

Application::Application() {
    current = this;
}

Application::~Application() {
    if (current == this)
        current = nullptr;
}

Application* Application::getInstance() {
    return current;
}

}  // namespace lx
