/*
 * Owns the scene objects and drives them: step advances the clocks, then runs the systems'
 * beginFrame, onStart, the frame hooks, the systems' step, due routines and calls, and at the end
 * destruction and a waiting scene load. Creation hooks are held until the outermost build closes
 * in endBuild. Destruction has two halves: destroyNow sends the hooks and marks things dead,
 * flushDestroyed unlinks and frees them. objects_ and objectOrders_ run in parallel in creation
 * order, and the binary search in flushDestroyed depends on that.
 */
#include "platform/engine/Runtime.h"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "platform/engine/Log.h"
#include "platform/prefs/PreferenceStore.h"

namespace engine {

std::size_t Runtime::nextServiceId() {
    // Shared by the whole process and atomic, so two threads asking at once get different ids.
    static std::atomic<std::size_t> next{0};
    return next++;
}

namespace {
Runtime* currentRuntime = nullptr;
// Clocks are sums of frame steps and can land just short of a due time: ten steps of 0.1 add up to
// slightly less than 1.0, and a wait of 1 should still end on that frame.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Runtime::Runtime(std::uint64_t seed) : prefs_(std::make_unique<PreferenceStore>()), random_(seed) { makeCurrent(); }

Runtime::~Runtime() {
    // Runs the destroy hooks while the members they may use still exist.
    clear();
    routines_.clear();
    // Another runtime may have become current since; its pointer is left alone.
    if (currentRuntime == this) currentRuntime = nullptr;
}

Runtime* Runtime::current() { return currentRuntime; }
void Runtime::makeCurrent() { currentRuntime = this; }

PreferenceStore& Runtime::prefs() { return *prefs_; }

void Runtime::setPrefs(std::unique_ptr<PreferenceStore> store) {
    // A null store is ignored, which keeps prefs_ usable for endOfFrame, where it is dereferenced
    // without a check.
    if (store) prefs_ = std::move(store);
}

// ---------------------------------------------------------------- objects

SceneObject& Runtime::createObject(const std::string& name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, name));
    SceneObject& o = *objects_.back();
    // Orders only count up, so appending keeps objects_ sorted, and the same index in
    // objectOrders_ holds the same object's order.
    o.order_ = ++nextOrder_;
    objectOrders_.push_back(o.order_);
    if (parent) o.setParent(parent, false);
    return o;
}

SceneObject* Runtime::instantiate(const Template& tmpl) {
    if (!tmpl) {
        logError("Cannot instantiate: the template is not set.");
        return nullptr;
    }
    return instantiate(tmpl, tmpl->position, tmpl->rotation, nullptr);
}

SceneObject* Runtime::instantiate(const Template& tmpl, Vec3 position, float rotation, SceneObject* parent) {
    return instantiateAt(tmpl, parent, position, rotation, true);
}

SceneObject* Runtime::instantiate(const Template& tmpl, SceneObject* parent) {
    // Here the template's position and rotation are taken as local to the parent. An unset
    // template goes to the one-argument overload, which logs the error and returns null.
    return tmpl ? instantiateAt(tmpl, parent, tmpl->position, tmpl->rotation, false) : instantiate(tmpl);
}

// Runs the recipe, places the root and only then lets the hooks run, so onCreate sees the
// template's values and its final place.
SceneObject* Runtime::instantiateAt(const Template& tmpl, SceneObject* parent, Vec3 position, float rotation,
                                    bool world) {
    if (!tmpl) {
        logError("Cannot instantiate: the template is not set.");
        return nullptr;
    }
    beginBuild();
    SceneObject& root = createObject(tmpl->name + "(Clone)");
    if (tmpl->build) tmpl->build(root);
    if (parent) root.setParent(parent, false);
    if (world) {
        root.transform().setPosition(position);
        root.transform().setRotation(rotation);
    } else {
        root.transform().setLocalPosition(position);
        root.transform().setLocalRotation(rotation);
    }
    endBuild();
    return &root;
}

// Copies one object, its components and then its children, parent before child. Each original's
// life token is recorded with its copy so that cloneObject can redirect references afterwards.
SceneObject* Runtime::copyTree(const SceneObject& source, SceneObject* parent, detail::CloneMap& map) {
    SceneObject& copy = createObject(source.name, nullptr);
    copy.tag = source.tag;
    copy.active_ = source.active_;
    // active_ was written directly, so the flag derived from it has to be worked out again.
    copy.refreshActiveInHierarchy();
    if (parent) copy.setParent(parent, false);
    copy.transform().setLocalPosition(source.transform().localPosition());
    copy.transform().setLocalRotation(source.transform().localRotation());
    copy.transform().setLocalScale(source.transform().localScale());
    map.lives[source.life().get()] = {&source, &copy};
    for (const auto& c : source.components_) {
        if (c->destroyed_) continue;
        // Copying a component copies its Ref members too, and each one with a target notes itself
        // in the active clone context.
        std::unique_ptr<Component> dup = c->cloner_ ? c->cloner_(*c) : nullptr;
        if (!dup) {
            logWarning("Cannot copy a component of " + source.name + "; it is left out of the copy.");
            continue;
        }
        map.lives[c->life().get()] = {c.get(), dup.get()};
        copy.attach(std::move(dup));
    }
    for (Transform* child : source.transform().children())
        if (child->object().alive()) copyTree(child->object(), &copy, map);
    return &copy;
}

SceneObject* Runtime::cloneObject(const SceneObject& source, SceneObject* parent) {
    beginBuild();
    detail::CloneMap map;
    detail::CloneContext context;
    detail::CloneContext* outer = detail::activeClone;
    // Kept and put back around the copy, so a clone made inside another one does not lose the
    // outer list, and Refs copied by later hooks are not noted here.
    detail::activeClone = &context;
    // Built without a parent and attached further down: when the parent lies inside the source,
    // attaching first would change a child list that copyTree is still walking.
    SceneObject* root = copyTree(source, nullptr, map);
    detail::activeClone = outer;
    // A Ref into the copied tree moves by the distance between original and copy: with the
    // original at 1000 and the copy at 5000, a pointer to 1016 becomes 5016. Refs to things
    // outside the tree keep their target.
    for (const auto& e : context.refs) e.patch(e.ref, map);
    root->name = source.name + "(Clone)";
    if (parent) {
        root->setParent(parent, false);
        root->transform().setLocalPosition(source.transform().localPosition());
    } else {
        // copyTree set local values, which were relative to the source's parent; a copy without a
        // parent needs the source's world place instead.
        root->transform().setPosition(source.transform().position());
        root->transform().setRotation(source.transform().rotation());
    }
    endBuild();
    return root;
}

// Only queues the object: it stays alive and its hooks wait until flushDestroyed. With a delay, a
// weak reference is kept with a due time in scene time, so a time scale of 0 holds it back, and an
// immediate destroy can still come first.
void Runtime::destroy(SceneObject* object, double delaySeconds) {
    if (!object || !object->alive()) return;
    if (delaySeconds > 0) {
        delayedDestroys_.push_back({Ref<SceneObject>(object), time_.time + delaySeconds});
        return;
    }
    // Keeps a second request in the same frame from queueing the object twice.
    if (object->destroyRequested_) return;
    object->destroyRequested_ = true;
    destroyQueue_.push_back(object);
}

void Runtime::keepAcrossLoads(SceneObject& object) {
    // Climbs to the root because doLoadScene picks roots and destroys whole subtrees; marking a
    // child alone would not save it.
    SceneObject* root = &object;
    while (root->parent()) root = root->parent();
    std::vector<SceneObject*> stack{root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->persistent_ = true;
        for (Transform* c : o->transform().children()) stack.push_back(&c->object());
    }
}

// A linear walk in creation order, so the oldest live and active object with the name wins.
// Inactive objects are not found.
SceneObject* Runtime::find(const std::string& name) const {
    for (const auto& o : objects_)
        if (o->alive() && o->name == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<SceneObject*> Runtime::findWithTag(const std::string& tag) const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_)
        if (o->alive() && o->tag == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

void Runtime::queueCreate(Component& component) { pendingCreate_.emplace_back(&component); }

void Runtime::queueStart(Component& component) {
    // One component may be queued more than once; runStarts skips the entries left after its
    // onStart has run.
    if (!component.started_) startQueue_.emplace_back(&component);
}

void Runtime::endBuild() {
    // Only the outermost build goes on to the hooks: with two open, the first call takes the depth
    // from 2 to 1 and returns.
    if (buildDepth_ == 0 || --buildDepth_ > 0) return;
    // Hooks may build more objects; those join this list and run in order.
    for (std::size_t i = 0; i < pendingCreate_.size(); ++i) {
        // Walked by index and read through a weak reference, since hooks can grow the list or end
        // a component's life. A component on an inactive object is passed over and dropped with
        // the list, so it has to be queued again to be created.
        Component* c = pendingCreate_[i].get();
        if (!c || c->created_ || c->destroyed_ || !c->owner_->activeInHierarchy()) continue;
        // Set before the hook: a build that opens and closes inside onCreate runs this loop again
        // from the start, and must not create this component twice.
        c->created_ = true;
        c->onCreate();
        // Everything is read again because onCreate may have changed it. If it switched the
        // component off and on, setEnabled has already sent onEnable, and enableNotified_ prevents
        // a second one.
        if (c->enabled_ && !c->enableNotified_ && !c->destroyed_ && c->owner_->activeInHierarchy()) {
            c->enableNotified_ = true;
            c->onEnable();
            queueStart(*c);
        }
    }
    // When a nested build has already worked through and cleared the list, the outer loop finds it
    // empty and ends here as well.
    pendingCreate_.clear();
}

// ---------------------------------------------------------------- scenes

void Runtime::registerScene(int index, const std::string& name, std::function<void(Runtime&)> build) {
    // Registering an index again replaces its earlier scene.
    scenes_[index] = SceneDef{name, std::move(build)};
}

void Runtime::loadScene(int index) {
    if (!scenes_.count(index)) {
        logError("Scene " + std::to_string(index) + " is not in the build.");
        return;
    }
    // Loading destroys objects whose hooks may be running, so inside a frame the request waits for
    // endOfFrame. Only one index is kept: the last request wins.
    if (inFrame_) {
        pendingScene_ = index;
        return;
    }
    doLoadScene(index);
}

void Runtime::loadScene(const std::string& name) {
    for (const auto& [index, def] : scenes_)
        if (def.name == name) return loadScene(index);
    logError("Scene '" + name + "' is not in the build.");
}

std::string Runtime::activeSceneName() const {
    auto it = scenes_.find(activeScene_);
    return it == scenes_.end() ? std::string() : it->second.name;
}

void Runtime::doLoadScene(int index) {
    // Finishes destruction already asked for before the remaining roots are chosen.
    flushDestroyed();
    // Gathered first because the destroy hooks may create objects, which would change objects_
    // during the walk.
    std::vector<SceneObject*> roots;
    for (const auto& o : objects_)
        if (!o->persistent_ && !o->parent() && o->alive()) roots.push_back(o.get());
    for (SceneObject* r : roots) destroyNow(*r);
    // Frees the old scene before the new one is built.
    flushDestroyed();
    ++sceneLoads_;
    activeScene_ = index;
    if (loadListener_) loadListener_(index, LoadPhase::Before);
    beginBuild();
    scenes_[index].build(*this);
    endBuild();
    // The creation and enable hooks have run by now, but onStart has not: it waits for runStarts
    // in the next step.
    if (loadListener_) loadListener_(index, LoadPhase::Built);
}

// ---------------------------------------------------------------- routines and calls

std::shared_ptr<RoutineState> Runtime::startRoutineState(const Component& owner, Routine routine) {
    if (!routine.valid()) return nullptr;
    // On refusal the routine argument is still the owner of the coroutine and destroys it unrun.
    if (!owner.alive() || !owner.owner_ || !owner.owner_->activeInHierarchy()) {
        logWarning("A routine cannot start on an inactive object (" + (owner.owner_ ? owner.owner_->name : "?") + ").");
        return nullptr;
    }
    auto state = std::make_shared<RoutineState>();
    // From here on the state owns the coroutine and destroys it with itself.
    state->handle = routine.release();
    state->runtime = this;
    state->owner = &owner;
    state->sequence = nextSequence();
    state->handle.promise().state = state.get();
    // Listed before the first resume, so a body that stops its component's routines right away
    // also stops itself.
    routines_.push_back(state);
    resume(*state);
    return state;
}

RoutineHandle Runtime::startRoutineFor(Component& owner, Routine routine) {
    // A refused routine gives a handle without a state, which reports that it is not running.
    return RoutineHandle(startRoutineState(owner, std::move(routine)));
}

// Runs the coroutine to its next wait or its end. When a routine ends, its waiting parent is
// resumed from here, so a chain unwinds in one call: if A waits for B and B for C, the end of C
// resumes B, and if B then ends, A follows.
void Runtime::resume(RoutineState& state) {
    if (state.finished || state.stopped) return;
    auto& p = state.handle.promise();
    // The old wait is wiped first, and the next one is filled in while the coroutine runs. A
    // routine left at None does not come due in runDue.
    p.wait = WaitKind::None;
    p.until = nullptr;
    p.child.reset();
    state.handle.resume();
    if (state.handle.done()) {
        state.finished = true;
        // A routine waiting on this one goes on in the same frame.
        if (auto parent = state.parent.lock()) {
            if (!parent->finished && !parent->stopped && parent->handle.promise().wait == WaitKind::Child) resume(*parent);
        }
    }
}

void Runtime::stopRoutinesOf(const Component& owner) {
    for (auto& r : routines_)
        if (r->owner == &owner) r->stopped = true;
}

void Runtime::stopRoutine(const RoutineHandle& handle) {
    if (auto s = handle.state().lock()) s->stopped = true;
}

void Runtime::addDelayedCall(Component& owner, double seconds, const std::string& name, std::function<void()> fn) {
    // The due time is in scene time. The frame number keeps the call out of the current frame even
    // with 0 seconds, and the life token lets the call be dropped without touching a component
    // that is gone.
    calls_.push_back(DelayedCall{&owner, owner.life(), name, time_.time + seconds, time_.frameCount, nextSequence(),
                                 std::move(fn)});
}

void Runtime::cancelDelayedCall(const Component& owner, const std::string& name) {
    // Marks each call with this name instead of erasing it, because runDue holds indexes into
    // calls_ while it runs them.
    for (auto& c : calls_)
        if (c.owner == &owner && c.name == name) c.cancelled = true;
}

void Runtime::cancelDelayedCallsOf(const Component& owner) {
    for (auto& c : calls_)
        if (c.owner == &owner) c.cancelled = true;
}

bool Runtime::hasDelayedCall(const Component& owner, const std::string& name) const {
    for (const auto& c : calls_)
        if (c.owner == &owner && c.name == name && !c.cancelled && c.ownerLife->alive) return true;
    return false;
}

// ---------------------------------------------------------------- the frame

void Runtime::addSystem(System* system) {
    // Adding a system twice has no effect; systems run in the order they were added.
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Runtime::removeSystem(System* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

// Scaled and real time part here: a step of 0.02 at a time scale of 0.5 moves time by 0.01 and
// realTime by 0.02.
void Runtime::step(double seconds) {
    makeCurrent();
    time_.frameCount += 1;
    time_.unscaledDeltaTime = static_cast<float>(seconds);
    time_.realTime += seconds;
    time_.deltaTime = static_cast<float>(seconds * time_.timeScale);
    time_.time += seconds * time_.timeScale;

    // While this is set, loadScene postpones and restoreClock refuses. It stays set through
    // endOfFrame, so destroy hooks are covered too.
    inFrame_ = true;
    // Indexed, and the size read each time, because a system may add another one while it runs.
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->beginFrame(*this);
    runStarts();
    runFrameHooks();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->step(*this);
    runDue();
    endOfFrame();
    inFrame_ = false;
}

bool Runtime::restoreClock(const Time& time) {
    if (inFrame_) {
        logError("The clock cannot be set inside a frame.");
        return false;
    }
    time_ = time;
    // A negative scale would make step run scene time backwards, so it becomes 0. Due times
    // already stored are absolute and are not shifted.
    time_.timeScale = time.timeScale < 0 ? 0 : time.timeScale;
    return true;
}

void Runtime::runFrames(long long frames, double seconds) {
    // A quit request is seen between frames; the frame in which it was made is completed.
    for (long long i = 0; i < frames && !quitRequested_; ++i) step(seconds);
}

void Runtime::runSeconds(double seconds, double frame) {
    // Rounds to the nearest whole frame: 1 second in frames of 0.03 is 33.3, plus 0.5 and cut off
    // gives 33.
    const auto frames = static_cast<long long>(seconds / frame + 0.5);
    runFrames(frames, frame);
}

void Runtime::runStarts() {
    // The components that cannot start yet wait in a list kept between frames (with its
    // memory: a queue that grew anew every frame was a run of allocations, and large ones made
    // the allocator sweep its caches of small freed blocks).
    std::vector<Ref<Component>>& later = startLater_;
    later.clear();
    // onStart may enable more components; they start in this same pass.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].get();
        if (!c || c->started_ || c->destroyed_) continue;
        // Not dropped: it is tried again each frame until it is active or gone.
        if (!c->isActiveAndEnabled()) {
            later.push_back(startQueue_[i]);
            continue;
        }
        // Set before the hook, so switching the component off and on inside onStart does not queue
        // it again.
        c->started_ = true;
        c->onStart();
    }
    // The next queue is exactly the components held back, in their old order.
    startQueue_.swap(later);
    later.clear();
}

void Runtime::listFrameHook(Component& component) {
    SceneObject& o = *component.owner_;
    // Goes to the waiting list and not into hooks_, which runFrameHooks may be walking at this
    // moment.
    hooksJoining_.push_back({&component, &o, o.order_, component.slot_});
    component.frameHookListed_ = true;
}

// Takes a component out of whichever list holds it. Its object must still exist, because the
// search key is built from the object's order.
void Runtime::unlistFrameHook(Component& component) {
    if (!component.frameHookListed_) return;
    component.frameHookListed_ = false;
    const FrameHook key{&component, component.owner_, component.owner_->order_, component.slot_};
    auto it = std::lower_bound(hooks_.begin(), hooks_.end(), key);
    if (it != hooks_.end() && it->component == &component) {
        // Leaves a hole instead of erasing, so the positions of the other entries hold during a
        // walk; joinFrameHooks closes it later.
        it->component = nullptr;
        hookHoles_ = true;
        return;
    }
    // Not in hooks_, so it was added since the last join. This list is not being walked and the
    // entry can be erased at once.
    for (std::size_t k = hooksJoining_.size(); k-- > 0;) {
        if (hooksJoining_[k].component == &component) {
            hooksJoining_.erase(hooksJoining_.begin() + static_cast<std::ptrdiff_t>(k));
            return;
        }
    }
}

// Closes the holes and brings in the components added since the last frame, in their places.
void Runtime::joinFrameHooks() {
    if (hookHoles_) {
        hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [](const FrameHook& h) { return !h.component; }),
                     hooks_.end());
        hookHoles_ = false;
    }
    if (hooksJoining_.empty()) return;
    if (!std::is_sorted(hooksJoining_.begin(), hooksJoining_.end())) std::sort(hooksJoining_.begin(), hooksJoining_.end());
    // Marks the border between two sorted runs. With old orders 3, 7, 9 and newcomers 5, 12, the 5
    // belongs before the 9 and the runs are merged into 3, 5, 7, 9, 12; newcomers 10, 12 can stay
    // where they are.
    const std::size_t before = hooks_.size();
    hooks_.insert(hooks_.end(), hooksJoining_.begin(), hooksJoining_.end());
    hooksJoining_.clear();
    // Usually the newest objects' components: they go at the end as they are.
    if (before > 0 && hooks_[before] < hooks_[before - 1])
        std::inplace_merge(hooks_.begin(), hooks_.begin() + static_cast<std::ptrdiff_t>(before), hooks_.end());
}

void Runtime::runFrameHooks() {
    joinFrameHooks();
    // Hooks may add components and objects (they join at the next frame, and could not run in
    // this one: they start at the next frame's start) and destroy them (that takes effect at the
    // end of the frame), so the list keeps its size and places while it is walked.
    constexpr std::size_t kAhead = 8;
    const std::size_t count = hooks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) {
            // Components and objects are spread over the heap: ask for those of a later entry
            // (a component may straddle two lines: its table pointer, then its flags).
            const char* c = reinterpret_cast<const char*>(hooks_[i + kAhead].component);
            // A prefetch is only a hint and does not fault, so the null pointer of a hole does no
            // harm here.
            __builtin_prefetch(c);
            __builtin_prefetch(c + 56);
            __builtin_prefetch(hooks_[i + kAhead].object);
        }
        Component* c = hooks_[i].component;
        if (!c) continue;
        const SceneObject* o = hooks_[i].object;
        // The object is still in memory even when dead, since its entries are taken out before
        // flushDestroyed frees it.
        if (!o->alive() || !o->activeInHierarchy_) continue;
        // A component enabled during this pass has not had its onStart yet and is passed over
        // until it has.
        if (c->started_ && c->enabled_ && !c->destroyed_ && c->enableNotified_) {
            c->onFrame();
            // Component::onFrame sets this flag, so an override must not call the base version: it
            // would lose its place after the first frame.
            if (c->noFrameHook_) {
                // Its class keeps the empty hook: it leaves the list.
                c->frameHookListed_ = false;
                hooks_[i].component = nullptr;
                hookHoles_ = true;
            }
        }
    }
}

// Collects what is due from routines and delayed calls, sorts both kinds into one order and then
// runs them. Nothing is run while collecting, apart from the conditions of Until waits, so what
// one entry starts does not join this frame's batch.
void Runtime::runDue() {
    struct Due {
        double key;
        std::uint64_t sequence;
        std::shared_ptr<RoutineState> routine;
        std::size_t call;
    };
    std::vector<Due> due;
    const long long frame = time_.frameCount;
    for (auto& r : routines_) {
        if (r->finished || r->stopped) continue;
        // A routine that suspended in this frame waits for a later one at least, even if its time
        // has already come.
        if (r->suspendedFrame >= frame) continue;
        const auto& p = r->handle.promise();
        bool ready = false;
        // Waits without a scene due time sort at the present moment, behind overdue ones: at time
        // 2.00 a call due at 1.98 runs before a routine that waited for the next frame.
        double key = time_.time;
        switch (p.wait) {
            case WaitKind::SceneTime:
                ready = time_.time + kTimeEpsilon >= r->dueScene;
                key = r->dueScene;
                break;
            case WaitKind::RealTime: ready = time_.realTime + kTimeEpsilon >= r->dueReal; break;
            case WaitKind::NextFrame: ready = true; break;
            case WaitKind::Until: ready = !p.until || p.until(); break;
            // A stopped child counts as finished; otherwise its parent would wait for ever.
            case WaitKind::Child: ready = !p.child || p.child->finished || p.child->stopped; break;
            case WaitKind::None: ready = false; break;
        }
        if (ready) due.push_back({key, r->sequence, r, 0});
    }
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        const auto& c = calls_[i];
        if (c.cancelled || !c.ownerLife->alive || c.createdFrame >= frame) continue;
        // Stored as an index because new calls may move the vector's storage. Nothing is erased
        // until the batch is done, so the index stays right.
        if (time_.time + kTimeEpsilon >= c.due) due.push_back({c.due, c.sequence, nullptr, i});
    }
    std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
        // Equal times go by sequence number. Routines and calls draw from the same counter, so the
        // order of ties is the same in each run.
        return a.key != b.key ? a.key < b.key : a.sequence < b.sequence;
    });
    for (auto& d : due) {
        if (d.routine) {
            // Asked again, because an entry run before this one may have stopped it.
            if (!d.routine->stopped && !d.routine->finished) resume(*d.routine);
        } else {
            // Take the call out before running it: it may add or cancel calls.
            DelayedCall& c = calls_[d.call];
            if (c.cancelled || !c.ownerLife->alive) continue;
            // Marked first, so the call no longer counts as pending inside its own function and is
            // erased below.
            c.cancelled = true;
            // Moved into a local because the function may add calls, which can move the storage
            // that c refers to.
            auto fn = std::move(c.fn);
            if (fn) fn();
        }
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const std::shared_ptr<RoutineState>& r) { return r->finished || r->stopped; }),
                    routines_.end());
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                                [](const DelayedCall& c) { return c.cancelled || !c.ownerLife->alive; }),
                 calls_.end());
}

void Runtime::endOfFrame() {
    for (auto& d : delayedDestroys_) {
        // A target that is already gone fails this test, and its entry is erased below.
        if (d.object && time_.time + kTimeEpsilon >= d.due) {
            // Without a delay this only queues the object; the flush below carries it out in the
            // same frame.
            destroy(d.object.get());
            d.object.reset();
        }
    }
    delayedDestroys_.erase(std::remove_if(delayedDestroys_.begin(), delayedDestroys_.end(),
                                          [](const DelayedDestroy& d) { return !d.object; }),
                           delayedDestroys_.end());
    flushDestroyed();
    if (pendingScene_ >= 0) {
        const int index = pendingScene_;
        // Cleared before loading, so a request made by the new scene's own hooks is kept and
        // served at the end of the next frame.
        pendingScene_ = -1;
        doLoadScene(index);
    }
    // The first write of a run keeps to the run's own clock, so a save that fails is found at the
    // same moment in every replay; later ones may keep to the wall clock the app gives.
    prefs_->tick(prefsClock_ && prefs_->writeTried() ? prefsClock_() : time_.realTime);
}

void Runtime::destroyNow(SceneObject& root) {
    if (!root.alive()) return;
    // Hooks first for the whole subtree, then the references go dark together.
    std::vector<SceneObject*> subtree{&root};
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (Transform* c : subtree[i]->transform().children()) subtree.push_back(&c->object());
    for (SceneObject* o : subtree) {
        for (auto& cp : o->components_) {
            Component& c = *cp;
            if (c.destroyed_) continue;
            stopRoutinesOf(c);
            // Only a component that was sent onEnable gets onDisable.
            if (c.enableNotified_) {
                c.enableNotified_ = false;
                c.onDisable();
            }
        }
    }
    for (SceneObject* o : subtree) {
        for (auto& cp : o->components_) {
            Component& c = *cp;
            if (c.destroyed_) continue;
            // Set before the hook, so a setEnabled inside onDestroy sends nothing more.
            c.destroyed_ = true;
            // A component whose onCreate never ran gets no onDestroy either.
            if (c.created_) c.onDestroy();
            // Stopped a second time because the hooks could still start routines: the component
            // counts as alive until the loop below.
            stopRoutinesOf(c);
            cancelDelayedCallsOf(c);
        }
    }
    for (SceneObject* o : subtree) {
        for (auto& cp : o->components_) cp->markDead();
        // Checked before marking, so an object enters dying_ only once; a double entry would upset
        // the slot matching in flushDestroyed.
        if (o->alive()) dying_.push_back(o);
        o->markDead();
        o->destroyRequested_ = true;
    }
}

void Runtime::flushDestroyed() {
    // Destroy hooks may ask for more destruction; keep going until the queue is empty.
    while (!destroyQueue_.empty()) {
        // Taken into a local, so hooks can fill destroyQueue_ again for the next round.
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        // Each destruction reads the object, then its components: ask for a later one's object,
        // and once that is in, for its components.
        constexpr std::size_t kObjectAhead = 9, kListAhead = 6, kComponentsAhead = 3;
        const std::size_t n = queue.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (i + kObjectAhead < n) {
                const char* later = reinterpret_cast<const char*>(queue[i + kObjectAhead]);
                __builtin_prefetch(later);
                __builtin_prefetch(later + 64);
                __builtin_prefetch(later + 128);
            }
            if (i + kListAhead < n) __builtin_prefetch(queue[i + kListAhead]->components_.data());
            if (i + kComponentsAhead < n && queue[i + kComponentsAhead]->alive())
                for (const auto& c : queue[i + kComponentsAhead]->components_) {
                    __builtin_prefetch(c.get());
                    __builtin_prefetch(reinterpret_cast<const char*>(c.get()) + 56);
                }
            // An object queued together with its parent may have died with it already.
            if (queue[i]->alive()) destroyNow(*queue[i]);
        }
    }
    if (dying_.empty()) return;
    // Only the dead are looked at: the living are neither read nor written, only moved up in the
    // list of pointers. The dead go in the order of the list, as a walk over it would find them.
    std::vector<SceneObject*>& dead = deadScratch_;
    dead.swap(dying_);
    dying_.clear();
    const auto byOrder = [](const SceneObject* a, const SceneObject* b) { return a->order_ < b->order_; };
    // The slots found below must come out ascending, because the closing walk compares against one
    // slot at a time.
    if (!std::is_sorted(dead.begin(), dead.end(), byOrder)) std::sort(dead.begin(), dead.end(), byOrder);
    // Detach dead roots from live parents before freeing anything.
    for (SceneObject* o : dead)
        if (o->parent() && o->parent()->alive()) o->setParent(nullptr, false);
    for (auto& r : pendingCreate_)
        if (r.get() && !r->alive()) r.reset();
    // Their places in the list (it is in creation order), then the living close up in place,
    // in their order; the dead wait in a list kept between frames.
    deadSlots_.clear();
    for (const SceneObject* o : dead) {
        // The orders sit in an array of their own, so the search does not touch the objects.
        const auto at = std::lower_bound(objectOrders_.begin(), objectOrders_.end(), o->order_);
        assert(at != objectOrders_.end() && *at == o->order_);
        deadSlots_.push_back(static_cast<std::size_t>(at - objectOrders_.begin()));
    }
    std::vector<std::unique_ptr<SceneObject>> drop;
    drop.swap(dropped_);
    // Starts at the first dead slot; what lies before it stays put. With five objects and dead
    // slots 1 and 3, the object at 2 moves to 1, the one at 4 moves to 2, and the lists shrink to
    // 3.
    std::size_t live = deadSlots_.front();
    std::size_t next = 0;
    for (std::size_t i = live; i < objects_.size(); ++i) {
        if (next < deadSlots_.size() && deadSlots_[next] == i) {
            ++next;
            drop.push_back(std::move(objects_[i]));
            continue;
        }
        objects_[live] = std::move(objects_[i]);
        objectOrders_[live] = objectOrders_[i];
        ++live;
    }
    objects_.resize(live);
    objectOrders_.resize(live);
    dead.clear();
    // Children before parents are fine: destructors only unlink.
    for (auto& o : drop) {
        // Any child still attached is cut loose, so none keeps a pointer to a freed parent. All
        // the dead are still in memory here, so the links can be followed in either direction.
        for (Transform* c : o->transform().children()) {
            c->parent_ = nullptr;
            c->owner_->refreshActiveInHierarchy();
        }
        o->transform().children_.clear();
        if (o->transform().parent_) {
            o->transform().parent_->detachChild(&o->transform());
            o->transform().parent_ = nullptr;
            o->refreshActiveInHierarchy();
        }
        // Must come before the objects are freed: unlistFrameHook reads the object's order, and an
        // entry left behind would lead runFrameHooks to freed memory.
        for (auto& cp : o->components_) unlistFrameHook(*cp);
    }
    // The destructors run here, once no link or list leads to these objects any more.
    drop.clear();
    if (dropped_.empty()) dropped_.swap(drop);  // its memory serves the next flush
}

// Empties the runtime of objects, including those kept across loads, but leaves the registered
// scenes, systems and preferences.
void Runtime::clear() {
    for (auto& r : routines_) r->stopped = true;
    std::vector<SceneObject*> roots;
    for (const auto& o : objects_)
        if (!o->parent() && o->alive()) roots.push_back(o.get());
    for (SceneObject* r : roots) destroyNow(*r);
    flushDestroyed();
    // Emptied after the destruction, because the hooks may have added to these lists.
    routines_.clear();
    calls_.clear();
    delayedDestroys_.clear();
    startQueue_.clear();
    pendingCreate_.clear();
}

}  // namespace engine
