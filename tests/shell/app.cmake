lumarix_add_test(lumarix_app_tests
    SOURCES
        AppDelegateTest.cpp
        SplashSceneTest.cpp
        BackgroundDuringPlayTest.cpp
    LIBS lumarix_game lumarix_engine_headless
    LABELS game
)
