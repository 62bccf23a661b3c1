/*
 * Records, when a routine suspends, what it waits for and from which frame and time, for the
 * runtime to resume it.
 */
#include "platform/engine/Routine.h"

#include "platform/engine/Runtime.h"

namespace engine {

void WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    auto& p = h.promise();
    p.wait = kind;
    p.seconds = seconds;
    p.until = std::move(until);
    RoutineState* s = p.state;
    const Time& t = s->runtime->time();
    s->suspendedFrame = t.frameCount;
    // Both clocks are noted; the wait kind tells which one counts.
    s->dueScene = t.time + seconds;
    s->dueReal = t.realTime + seconds;
    s->sequence = s->runtime->nextSequence();
}

bool Routine::Awaiter::await_suspend(std::coroutine_handle<promise_type> caller) {
    auto& p = caller.promise();
    RoutineState* s = p.state;
    // The child runs at once and may finish here, in which case returning false resumes the caller
    // without suspending.
    auto child = s->runtime->startRoutineState(*s->owner, std::move(routine));
    if (!child || child->finished || child->stopped) return false;  // done already: go on at once
    p.wait = WaitKind::Child;
    // Weak, because the parent's promise owns the child; two strong links would keep both alive.
    child->parent = s->weak_from_this();
    p.child = std::move(child);
    const Time& t = s->runtime->time();
    s->suspendedFrame = t.frameCount;
    s->dueScene = t.time;
    s->sequence = s->runtime->nextSequence();
    return true;
}

}  // namespace engine
