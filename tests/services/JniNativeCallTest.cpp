/*
 * Runs JniNativeCall against a real JVM that is started once for the program. A call goes from
 * GameCenter or its helpers through lx::NativeCall to the installed JniNativeCall and on to a Java
 * bridge class, whose record takeCalls fetches for comparison. The fixture empties that record
 * before each test and removes the implementation after it. For the reference test, CountingEnv
 * stands between JniNativeCall and the real environment.
 */
#include "services/jni/JniNativeCall.h"

#include <gtest/gtest.h>
#include <jni.h>

#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/NativeCall.h"
#include "services/GameCenter.h"
#include "services/GameCenterCalls.h"

namespace {

// Both are filled in when the global test environment is set up, before the first test. A JNIEnv
// belongs to one thread, so mainEnv may be used only on the thread that created the JVM.
JavaVM* javaVm = nullptr;
JNIEnv* mainEnv = nullptr;

// One JVM for the whole program (a process can hold only one), with the recording bridge class
// on its class path.
class JavaEnvironment : public testing::Environment {
public:
    void SetUp() override {
        std::string classPath = std::string("-Djava.class.path=") + LUMARIX_TEST_JAVA_CLASSES;
        // The options point into classPath, so that string has to live until JNI_CreateJavaVM
        // returns. -Xrs reduces the JVM's own use of operating system signals.
        JavaVMOption options[] = {{classPath.data(), nullptr}, {const_cast<char*>("-Xrs"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        // An option the JVM does not know makes the start fail instead of being passed over.
        args.ignoreUnrecognized = JNI_FALSE;
        void* env = nullptr;
        ASSERT_EQ(JNI_CreateJavaVM(&javaVm, &env, &args), JNI_OK);
        mainEnv = static_cast<JNIEnv*>(env);
    }
};

// The initialiser registers the environment before main runs. GoogleTest takes ownership of the
// object, so nothing here deletes it.
const testing::Environment* const javaEnvironment = testing::AddGlobalTestEnvironment(new JavaEnvironment);

// The bridge's record of the calls since the last look, one "name(arguments)" a line.
std::string takeCalls(JNIEnv* env) {
    jclass bridge = env->FindClass(helper::gamecenter::kClassPath);
    jmethodID take = env->GetStaticMethodID(bridge, "takeCalls", "()Ljava/lang/String;");
    auto text = static_cast<jstring>(env->CallStaticObjectMethod(bridge, take));
    const char* chars = env->GetStringUTFChars(text, nullptr);
    // The copy has to be made before the release, after which chars is no longer valid.
    std::string calls = chars;
    env->ReleaseStringUTFChars(text, chars);
    // This thread was not entered from Java, so no returning Java call would free these
    // references; they are deleted by hand.
    env->DeleteLocalRef(text);
    env->DeleteLocalRef(bridge);
    return calls;
}

// A JNI environment that hands every function the native call uses to the real one and counts
// the local references it makes and releases.
struct CountingEnv {
    // This has to stay the first member: self turns the address of env back into the address of
    // the whole CountingEnv.
    JNIEnv env{};
    JNIEnv* real = nullptr;
    JNINativeInterface_ table{};
    int liveLocalRefs = 0;
    int madeLocalRefs = 0;

    explicit CountingEnv(JNIEnv* realEnv) : real(realEnv), table(*realEnv->functions) {
        // The table holds plain function pointers, so these lambdas cannot capture anything and
        // find their object through the env argument.
        table.FindClass = [](JNIEnv* e, const char* name) { return self(e).made(self(e).real->FindClass(name)); };
        table.NewStringUTF = [](JNIEnv* e, const char* text) { return self(e).made(self(e).real->NewStringUTF(text)); };
        table.DeleteLocalRef = [](JNIEnv* e, jobject ref) {
            --self(e).liveLocalRefs;
            self(e).real->DeleteLocalRef(ref);
        };
        table.GetStaticMethodID = [](JNIEnv* e, jclass c, const char* name, const char* signature) {
            return self(e).real->GetStaticMethodID(c, name, signature);
        };
        table.CallStaticVoidMethodA = [](JNIEnv* e, jclass c, jmethodID m, const jvalue* a) {
            self(e).real->CallStaticVoidMethodA(c, m, a);
        };
        table.CallStaticBooleanMethodA = [](JNIEnv* e, jclass c, jmethodID m, const jvalue* a) {
            return self(e).real->CallStaticBooleanMethodA(c, m, a);
        };
        table.ExceptionCheck = [](JNIEnv* e) { return self(e).real->ExceptionCheck(); };
        table.ExceptionClear = [](JNIEnv* e) { self(e).real->ExceptionClear(); };
        // env points into this object's own table, so a copied CountingEnv would still use the
        // table of the first.
        env.functions = &table;
    }

    static CountingEnv& self(JNIEnv* e) { return *reinterpret_cast<CountingEnv*>(e); }
    template <typename Ref>
    Ref made(Ref ref) {
        // A failed lookup returns null and makes no reference. DeleteLocalRef counts down on every
        // call, so deleting such a null would take liveLocalRefs below zero and fail the test.
        if (ref != nullptr) {
            ++liveLocalRefs;
            ++madeLocalRefs;
        }
        return ref;
    }
};

class JniNativeCallTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(mainEnv, nullptr);
        takeCalls(mainEnv);
    }
    void TearDown() override { lx::NativeCall::setImplementation(nullptr); }

    void useEnv(JNIEnv* env) {
        lx::NativeCall::setImplementation(std::make_unique<JniNativeCall>([env] { return env; }));
    }
};

TEST_F(JniNativeCallTest, EveryOperationReachesItsJavaMethodWithItsArguments) {
    lx::NativeCall::setImplementation(std::make_unique<JniNativeCall>(JniNativeCall::attachedThreadOf(javaVm)));
    // The answer changes from false to true after login and back after signOut, so it has to come
    // from the Java side's state.
    EXPECT_FALSE(GameCenter::isSignedIn());
    GameCenter::login();
    EXPECT_TRUE(GameCenter::isSignedIn());
    GameCenter::signOut();
    EXPECT_FALSE(GameCenter::isSignedIn());
    GameCenter::signIn();
    EXPECT_TRUE(GameCenter::showScores());
    GameCenter::postScore("board_1", 4321);
    GameCenter::clearAllScores();
    EXPECT_TRUE(GameCenter::showAchievements());
    // The two escaped bytes are one accented letter in UTF-8, which must survive the trip into a
    // Java string and back. The -2 checks that the sign is kept.
    GameCenter::postAchievement("ach_\xC3\xA9", -2);
    GameCenter::clearAllAchievements();
    helper::gamecenter::callStaticVoidMethodWithString("note", "one text");

    EXPECT_EQ(takeCalls(mainEnv),
              "isSignedIn()\nlogin()\nisSignedIn()\nlogout()\nisSignedIn()\nlogin()\n"
              "leaderboardsShow()\npostScore(board_1,4321)\nclearAllScores()\n"
              "achievementsShow()\npostAchivment(ach_\xC3\xA9,-2)\nclearAllAchievements()\n"
              "note(one text)\n");
}

TEST_F(JniNativeCallTest, EveryLocalReferenceIsReleased) {
    CountingEnv counting(mainEnv);
    useEnv(&counting.env);
    lx::LogCapture log;
    // Far more calls than a local frame holds: each must release what it made.
    ASSERT_EQ(mainEnv->PushLocalFrame(16), JNI_OK);
    for (int round = 0; round < 2000; ++round) {
        GameCenter::postScore("board", round);
        EXPECT_EQ(counting.liveLocalRefs, 0);
        GameCenter::isSignedIn();
        // These calls also cover the early ways out: a method that throws, a method that does not
        // exist and, last, a class that does not exist. What was made before the failure still has
        // to be released.
        helper::gamecenter::callStaticVoidMethod("fail");
        helper::gamecenter::callStaticVoidMethod("missingMethod");
        helper::gamecenter::callStaticVoidMethodWithStringAndInt("postScore", "wrong shape", 0);
        lx::NativeCall::callStaticVoidMethod("com/example/Missing", "login", "()V");
        ASSERT_EQ(counting.liveLocalRefs, 0) << "round " << round;
    }
    mainEnv->PopLocalFrame(nullptr);
    // Without this, a count of zero would also pass if the calls never reached the counters. More
    // than 10000 references over 2000 rounds means more than five a round.
    EXPECT_GT(counting.madeLocalRefs, 2000 * 5);
    EXPECT_FALSE(mainEnv->ExceptionCheck());
}

TEST_F(JniNativeCallTest, FailedLookupsAndJavaExceptionsDoNothingAndLogOnce) {
    lx::NativeCall::setImplementation(std::make_unique<JniNativeCall>(JniNativeCall::attachedThreadOf(javaVm)));
    lx::LogCapture log;
    for (int twice = 0; twice < 2; ++twice) {
        EXPECT_FALSE(helper::gamecenter::callStaticBoolMethod("missingMethod"));
        EXPECT_FALSE(lx::NativeCall::callStaticBooleanMethod("com/example/Missing", "isSignedIn", "()Z"));
        // A method of that name but another signature is not called either.
        helper::gamecenter::callStaticVoidMethodWithString("postScore", "no number");
        helper::gamecenter::callStaticVoidMethod("fail");
        // A failed class or method lookup leaves a Java exception pending, just as a throwing
        // method does. It has to be cleared, because ordinary JNI calls must not be made while one
        // is pending.
        EXPECT_FALSE(mainEnv->ExceptionCheck());
    }
    // The throwing method really runs both times, whereas the failed lookups reach no Java method.
    // The eight failing calls give only four log lines, one for each distinct failure.
    EXPECT_EQ(takeCalls(mainEnv), "fail()\nfail()\n");
    EXPECT_EQ(log.lines().size(), 4u);
    EXPECT_EQ(log.count("JniNativeCall: com/tavesh/GooglePlayServicesBridge/GameCenter.fail threw an exception"), 1u);

    GameCenter::postScore("after", 1);
    EXPECT_EQ(takeCalls(mainEnv), "postScore(after,1)\n");
}

TEST_F(JniNativeCallTest, AThreadWithoutAJavaEnvironmentCallsNothing) {
    lx::LogCapture log;
    // The function given to JniNativeCall supplies the environment for a call, and null stands for
    // a thread that has none. The boolean call then answers false, and the two calls leave one log
    // line each.
    lx::NativeCall::setImplementation(std::make_unique<JniNativeCall>([] { return nullptr; }));
    EXPECT_FALSE(GameCenter::isSignedIn());
    GameCenter::login();
    EXPECT_EQ(takeCalls(mainEnv), "");
    EXPECT_EQ(log.lines().size(), 2u);
}

}  // namespace
