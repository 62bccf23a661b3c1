#pragma once
// Owns the scene objects, the clock, the random generator, the store and the services,
// and steps one frame in the documented order.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/Random.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"

namespace engine {

class PreferenceStore;

// Work that runs once a frame after the components' own (the contacts, for one).
class System {
public:
    virtual ~System() = default;
    // At the very start of a frame, before any component's hook: hand-overs from other
    // threads land here, so the frame's components all see them.
    virtual void beginFrame(Runtime& /*runtime*/) {}
    virtual void step(Runtime& runtime) = 0;
};

class Runtime {
public:
    explicit Runtime(std::uint64_t seed = 1);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime the game's static helpers talk to; the newest one made is current.
    static Runtime* current();
    void makeCurrent();

    // --- objects ---
    SceneObject& createObject(const std::string& name, SceneObject* parent = nullptr);
    // At the template's own position and rotation.
    SceneObject* instantiate(const Template& tmpl);
    // At a world position and rotation, optionally under a parent.
    SceneObject* instantiate(const Template& tmpl, Vec3 position, float rotation, SceneObject* parent = nullptr);
    // Under a parent, at the template's position taken as local.
    SceneObject* instantiate(const Template& tmpl, SceneObject* parent);
    // Copies a live object with its components and children; references inside the
    // copied tree point into the copy.
    SceneObject* cloneObject(const SceneObject& source, SceneObject* parent = nullptr);
    // Takes effect at the end of the frame (or after the delay, in scene time).
    void destroy(SceneObject* object, double delaySeconds = 0);
    void keepAcrossLoads(SceneObject& object);
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
    std::size_t objectCount() const { return objects_.size(); }
    SceneObject* find(const std::string& name) const;  // first active object of that name
    std::vector<SceneObject*> findWithTag(const std::string& tag) const;
    template <class T>
    std::vector<T*> findComponents() const {
        std::vector<T*> out;
        for (const auto& o : objects_)
            if (o->alive() && o->activeInHierarchy())
                for (const auto& c : o->components())
                    if (auto* t = detail::componentCast<T>(c.get())) out.push_back(t);
        return out;
    }

    // Components added inside a build wait for its end before their hooks run.
    void beginBuild() { ++buildDepth_; }
    void endBuild();
    bool building() const { return buildDepth_ > 0; }

    // --- scenes ---
    void registerScene(int index, const std::string& name, std::function<void(Runtime&)> build);
    // Inside a frame the load happens at its end; outside, at once.
    void loadScene(int index);
    void loadScene(const std::string& name);
    int activeSceneIndex() const { return activeScene_; }
    std::string activeSceneName() const;
    bool hasScene(int index) const { return scenes_.count(index) != 0; }
    // Scene loads done so far: what was asked before a load can tell it is from an old scene.
    std::uint64_t sceneLoadCount() const { return sceneLoads_; }
    // Hears every load: once the old scene is gone and before the new one is built
    // (Before), and once it is built (Built). One listener at a time (a replay recorder).
    enum class LoadPhase { Before, Built };
    void setSceneLoadListener(std::function<void(int index, LoadPhase phase)> listener) {
        loadListener_ = std::move(listener);
    }

    // --- time ---
    const Time& time() const { return time_; }
    float timeScale() const { return time_.timeScale; }
    void setTimeScale(float scale) { time_.timeScale = scale < 0 ? 0 : scale; }
    // One frame of the given real duration.
    void step(double seconds = kDefaultFrame);
    void runFrames(long long frames, double seconds = kDefaultFrame);
    void runSeconds(double seconds, double frame = kDefaultFrame);
    static constexpr double kDefaultFrame = 1.0 / 60.0;
    bool inFrame() const { return inFrame_; }
    // Sets the clock to a reading of another run (a replay starts a level at the moment the
    // recorded run started it). Outside a frame only; false (nothing changes) inside one.
    bool restoreClock(const Time& time);

    Random& random() { return random_; }
    PreferenceStore& prefs();
    void setPrefs(std::unique_ptr<PreferenceStore> store);
    // The clock the store ages its changes by at the end of each step (it writes out once a
    // change is a second old). Unset, that is the runtime's real time, which a headless run
    // advances by whole frames far faster than the wall clock: the app hands in the wall clock
    // so that such a run writes no more often than a played one. The first write still keeps to
    // the run's clock.
    void setPrefsClock(std::function<double()> clock) { prefsClock_ = std::move(clock); }

    // --- services and systems ---
    template <class T>
    T* service() const {
        const std::size_t id = serviceId<std::remove_cv_t<T>>();
        return id < services_.size() ? static_cast<T*>(services_[id].get()) : nullptr;
    }
    template <class T>
    T& setService(std::shared_ptr<T> value) {
        T& ref = *value;
        const std::size_t id = serviceId<std::remove_cv_t<T>>();
        if (services_.size() <= id) services_.resize(id + 1);
        services_[id] = std::static_pointer_cast<void>(std::move(value));
        return ref;
    }
    void addSystem(System* system);
    void removeSystem(System* system);

    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // --- used by components ---
    RoutineHandle startRoutineFor(Component& owner, Routine routine);
    std::shared_ptr<RoutineState> startRoutineState(const Component& owner, Routine routine);
    void stopRoutinesOf(const Component& owner);
    void stopRoutine(const RoutineHandle& handle);
    void addDelayedCall(Component& owner, double seconds, const std::string& name, std::function<void()> fn);
    void cancelDelayedCall(const Component& owner, const std::string& name);
    void cancelDelayedCallsOf(const Component& owner);
    bool hasDelayedCall(const Component& owner, const std::string& name) const;
    void queueStart(Component& component);
    void queueCreate(Component& component);
    // A component that may have a frame hook takes its place in the list the frame walks.
    void listFrameHook(Component& component);
    std::uint64_t nextSequence() { return ++sequence_; }

    // Destroys every object now, persistent ones too (used on quit and by tests).
    void clear();

private:
    struct DelayedCall {
        const Component* owner;
        Life ownerLife;
        std::string name;
        double due;
        long long createdFrame;
        std::uint64_t sequence;
        std::function<void()> fn;
        bool cancelled = false;
    };
    struct DelayedDestroy {
        Ref<SceneObject> object;
        double due;
    };
    struct SceneDef {
        std::string name;
        std::function<void(Runtime&)> build;
    };

    void runStarts();
    void runFrameHooks();
    void joinFrameHooks();
    void unlistFrameHook(Component& component);
    void runDue();
    void endOfFrame();
    void flushDestroyed();
    void destroyNow(SceneObject& root);
    void doLoadScene(int index);
    void resume(RoutineState& state);
    SceneObject* copyTree(const SceneObject& source, SceneObject* parent, detail::CloneMap& map);
    SceneObject* instantiateAt(const Template& tmpl, SceneObject* parent, Vec3 position, float rotation, bool world);

    std::vector<std::unique_ptr<SceneObject>> objects_;  // in creation order
    std::vector<std::uint64_t> objectOrders_;            // beside objects_: each one's creation number
    std::uint64_t nextOrder_ = 0;
    std::vector<std::unique_ptr<SceneObject>> dropped_;  // flushDestroyed's list, kept for its memory
    std::vector<SceneObject*> dying_;                    // marked dead by destroyNow, not yet freed
    std::vector<SceneObject*> deadScratch_;
    std::vector<std::size_t> deadSlots_;
    // Every component that may have a frame hook, in the order the frame calls them: by its
    // object's creation number (the order of objects_), then its place on the object. The
    // frame walks this flat list and reads only the components and objects it calls, not
    // every object's component list. Components added since the last frame wait in
    // hooksJoining_; one that leaves (freed, or found to keep the empty hook) leaves a hole
    // (null component) that the next frame closes before it walks.
    struct FrameHook {
        Component* component;
        SceneObject* object;
        std::uint64_t order;
        std::uint32_t slot;
        bool operator<(const FrameHook& o) const { return order != o.order ? order < o.order : slot < o.slot; }
    };
    std::vector<FrameHook> hooks_;
    std::vector<FrameHook> hooksJoining_;
    bool hookHoles_ = false;
    std::vector<Ref<Component>> pendingCreate_;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Component>> startLater_;  // runStarts' list, kept for its memory
    std::vector<SceneObject*> destroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::vector<DelayedCall> calls_;
    std::vector<System*> systems_;
    // Services by a small number per type, handed out on first use: a lookup is an index,
    // where hashing a type_index hashed the type's name (it was a few per cent of a frame).
    static std::size_t nextServiceId();
    template <class T>
    static std::size_t serviceId() {
        static const std::size_t id = nextServiceId();
        return id;
    }
    std::vector<std::shared_ptr<void>> services_;
    std::function<double()> prefsClock_;
    std::map<int, SceneDef> scenes_;
    std::function<void(int, LoadPhase)> loadListener_;
    std::unique_ptr<PreferenceStore> prefs_;
    Random random_;
    Time time_;
    int buildDepth_ = 0;
    int activeScene_ = -1;
    int pendingScene_ = -1;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    std::uint64_t sequence_ = 0;
    std::uint64_t sceneLoads_ = 0;
};

}  // namespace engine
