#pragma once
// Plays the command line's taps, typing, keys and UI dumps on the run's clock. Before a frame the
// fingers and the text go into engine::Input exactly as a player's would, so hit testing,
// open panels and canvas groups apply; after it the dumps that are due are written. Each
// thing that cannot be done is logged in one error line naming it and the reason.
#include <string>
#include <vector>

#include "app/Options.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

namespace engine {
class Runtime;
class TextField;
}  // namespace engine

namespace nebula {

class UiDriver {
public:
    UiDriver(engine::Runtime& runtime, const Options& options);
    ~UiDriver();

    // `frame`: frames stepped so far (the run's clock reads frame / 60 s).
    void beforeFrame(long long frame);
    void afterFrame(long long frame);
    // Logs what never came due. The exit status of this part of the run: 0,
    // exitcode::kTapFailed when a tap or typing failed, else exitcode::kOutputFailed when a
    // dump was not written.
    int finish(long long frame);

    int tapsDone() const { return tapsDone_; }
    int typesDone() const { return typesDone_; }

    // The UI of the present frame as JSON: scene, balances and every active element.
    static bool writeDump(engine::Runtime& runtime, const std::string& path, long long frame);

private:
    enum class Step { Waiting, Down, Up, Done, Failed };
    struct Tap {
        TapRequest request;
        long long frame;
        int finger;
        engine::Vec2 at;
        Step step = Step::Waiting;
    };
    struct Type {
        TypeRequest request;
        long long frame;
        int finger;
        engine::Vec2 at;
        engine::Ref<engine::TextField> field;
        Step step = Step::Waiting;
    };
    struct Dump {
        DumpRequest request;
        long long frame;
        bool done = false;
    };

    // Finds the element and puts the finger down; false (logged) when a finger could not.
    bool press(const std::string& option, const std::string& target, double seconds, int finger, engine::Vec2& at,
               engine::Ref<engine::TextField>* field);
    void fail(const std::string& what, const std::string& reason);

    engine::Runtime& runtime_;
    std::vector<Tap> taps_;
    std::vector<Type> types_;
    std::vector<Dump> dumps_;
    std::vector<std::pair<KeyRequest, long long>> keys_;  // with its frame
    std::size_t nextKey_ = 0;
    int tapsDone_ = 0;
    int typesDone_ = 0;
    bool tapFailed_ = false;
    bool dumpFailed_ = false;
};

}  // namespace nebula
