// Callback order across a scene, destruction, survivors and routines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

// Steps an engine by hand, one frame at a time, and checks when component callbacks, scene loads,
// destruction, lookups and templates take effect. Probe components append "name:event" lines to a
// shared Journal, and the tests compare the positions and counts of those lines. Scene loads and
// Destroy are requests that a later Frame carries out, so the tests look once before that frame
// and once after it. Activation and tags act at once, without a frame.
constexpr double kFrame = 1.0 / 60.0;

struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& s) { lines.push_back(s); }
    // Gives the first position of the line, or -1 when it was never logged. As -1 is below every
    // real position, a less-than check alone would pass when its left side is missing.
    int Index(const std::string& s) const {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == s) return static_cast<int>(i);
        return -1;
    }
    int Count(const std::string& s) const {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (auto& l : lines) n += l == s;
        return n;
    }
};

// The name prefix lets several probes share one journal and still be told apart.
class Probe : public Component {
public:
    Probe(Journal& j, std::string n) : journal(j), name(std::move(n)) {}
    void OnCreate() override { journal.Add(name + ":create"); }
    void OnEnable() override { journal.Add(name + ":enable"); }
    void OnDisable() override { journal.Add(name + ":disable"); }
    void OnStart() override { journal.Add(name + ":start"); }
    void OnFixedUpdate() override { journal.Add(name + ":fixed"); }
    void OnUpdate() override { journal.Add(name + ":update"); }
    void OnLateUpdate() override { journal.Add(name + ":late"); }
    void OnDestroy() override { journal.Add(name + ":destroy"); }
    Journal& journal;
    std::string name;
};

TEST(Lifecycle, SceneCreatesAllBeforeAnyStartAndStartsBeforeFirstFrame) {
    Journal j;  // outlives the engine, whose shutdown still reports
    Engine e;
    // Two separate steps make the two objects, so the order checked below has to hold across steps
    // and not just inside one.
    e.Scenes().Register("A", {[&](Engine& en) { en.CreateObject("a").AddComponent<Probe>(j, "a"); },
                              [&](Engine& en) { en.CreateObject("b").AddComponent<Probe>(j, "b"); }});
    ASSERT_TRUE(e.Scenes().Load("A"));
    EXPECT_TRUE(j.lines.empty());  // takes effect after the frame
    e.Frame(kFrame);
    EXPECT_EQ(e.Scenes().ActiveSceneName(), "A");
    // Presence is asserted first, because a missing "b:create" would count as -1 and slip through
    // the less-than check further down.
    ASSERT_GE(j.Index("b:create"), 0);
    // The load ran at the end of that frame: both objects are created, but starting waits for the
    // next one.
    EXPECT_EQ(j.Index("a:start"), -1);
    e.Frame(kFrame);
    EXPECT_LT(j.Index("b:create"), j.Index("a:start"));
    EXPECT_LT(j.Index("a:start"), j.Index("a:update"));
    // A fixed step must have run by now. If "a:fixed" were missing, its index of -1 would fail the
    // check.
    e.Frame(kFrame);
    EXPECT_LT(j.Index("a:start"), j.Index("a:fixed"));
}

TEST(Lifecycle, ObjectLoadedInactiveStartsWhenFirstActivated) {
    Journal j;  // outlives the engine, whose shutdown still reports
    Engine e;
    GameObject* hidden = nullptr;
    e.Scenes().Register("A", {[&](Engine& en) {
                            hidden = &en.CreateObject("h");
                            hidden->AddComponent<Probe>(j, "h");
                            // Switched off inside the step, before the load wakes its objects, so
                            // not even OnCreate runs while loading.
                            hidden->SetActive(false);
                        }});
    e.Scenes().Load("A");
    e.Frame(kFrame);
    e.Frame(kFrame);
    EXPECT_EQ(j.Count("h:create"), 0);
    // The first activation calls OnCreate inside SetActive itself, while OnStart is left to the
    // next frame.
    hidden->SetActive(true);
    EXPECT_EQ(j.Count("h:create"), 1);
    EXPECT_EQ(j.Count("h:start"), 0);
    e.Frame(kFrame);
    EXPECT_EQ(j.Count("h:start"), 1);
    hidden->SetActive(false);
    EXPECT_EQ(j.Count("h:disable"), 1);
    hidden->SetActive(true);
    EXPECT_EQ(j.Count("h:create"), 1);  // once only
    // One enable for each of the two activations. Create does not repeat, so one-time setup
    // belongs there and not in OnEnable.
    EXPECT_EQ(j.Count("h:enable"), 2);
}

TEST(Lifecycle, DestroyAtEndOfFrameAndAtSceneLoadSurvivorsKept) {
    Journal j;  // outlives the engine, whose shutdown still reports
    Engine e;
    // A Ref turns false once its object is destroyed, so it can be tested afterwards, which a raw
    // pointer does not allow.
    Ref<GameObject> doomed, keeper, sceneObj;
    e.Scenes().Register("A", {[&](Engine& en) {
                            doomed = &en.CreateObject("d");
                            doomed->AddComponent<Probe>(j, "d");
                            keeper = &en.CreateObject("k");
                            keeper->AddComponent<Probe>(j, "k");
                            sceneObj = &en.CreateObject("s");
                            sceneObj->AddComponent<Probe>(j, "s");
                            // The child is never marked itself; it shows that a kept object brings
                            // its children along.
                            en.CreateObject("child", &keeper->transform);
                        }});
    e.Scenes().Register("B", {[&](Engine& en) { en.CreateObject("b"); }});
    e.Scenes().Load("A");
    e.Frame(kFrame);
    // The mark has to be set before the frame that runs the load of "B", as that load clears away
    // unmarked objects such as "s".
    e.KeepAcrossLoads(*keeper);
    e.Destroy(*doomed);
    EXPECT_TRUE(doomed);  // still there during the frame
    EXPECT_EQ(j.Count("d:destroy"), 0);
    e.Frame(kFrame);
    EXPECT_FALSE(doomed);
    EXPECT_EQ(j.Count("d:destroy"), 1);
    e.Scenes().Load("B");
    e.Frame(kFrame);
    EXPECT_FALSE(sceneObj);
    EXPECT_EQ(j.Count("s:destroy"), 1);
    ASSERT_TRUE(keeper);
    EXPECT_EQ(keeper->Children().size(), 1u);
    EXPECT_EQ(j.Count("k:destroy"), 0);
    EXPECT_EQ(e.Scenes().ActiveSceneName(), "B");
}

TEST(Lifecycle, AsyncLoadSpreadsStepsOverFramesWithRisingProgress) {
    Journal j;  // outlives the engine, whose shutdown still reports
    Engine e;
    std::vector<SceneStep> steps;
    // i is captured by value because the steps run later, when the loop variable is gone.
    for (int i = 0; i < 4; ++i)
        steps.push_back(
            [&j, i](Engine& en) { en.CreateObject("o").AddComponent<Probe>(j, "o" + std::to_string(i)); });
    e.Scenes().Register("Big", steps);
    auto op = e.Scenes().LoadAsync("Big");
    ASSERT_TRUE(op);
    std::vector<float> progress;
    // The cap of ten frames ends the loop even if the load never reports that it is done.
    while (!op->isDone && progress.size() < 10) {
        e.Frame(kFrame);
        progress.push_back(op->progress);
    }
    ASSERT_TRUE(op->isDone);
    // Four steps took four frames, one each, and the last of them both set isDone and brought
    // progress to 1.
    EXPECT_EQ(progress.size(), 4u);
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]);
    EXPECT_FLOAT_EQ(progress.back(), 1.f);
    EXPECT_EQ(j.Count("o3:create"), 1);
    // An unknown scene name gives an empty operation, or false from Load, and does not throw.
    EXPECT_FALSE(e.Scenes().LoadAsync("Missing"));
    EXPECT_FALSE(e.Scenes().Load("Missing"));
}

TEST(Lifecycle, FindByTagReturnsActiveObjectsInCreationOrder) {
    Engine e;
    GameObject& a = e.CreateObject("a");
    GameObject& b = e.CreateObject("b");
    GameObject& c = e.CreateObject("c");
    a.SetTag("Post");
    b.SetTag("Post");
    c.SetTag("Post");
    b.SetActive(false);
    // b is inactive and therefore left out, so the result is a, then c.
    auto all = e.FindAllWithTag("Post");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], &a);
    EXPECT_EQ(all[1], &c);
    EXPECT_EQ(e.FindWithTag("Post"), &a);
    // Tags are compared with case.
    EXPECT_EQ(e.FindWithTag("post"), nullptr);
}

TEST(Lifecycle, TemplateWakesWholeTreeAfterFieldsAreSet) {
    struct Needs : Component {
        int field = 0;
        // Three outcomes can be told apart: -1 means OnCreate never ran, 0 that it ran before the
        // field was set, 7 that it ran after.
        int seenOnCreate = -1;
        void OnCreate() override { seenOnCreate = field; }
    };
    Engine e;
    Template t{[](Engine& en) -> GameObject& {
        GameObject& root = en.CreateObject("root");
        root.transform.SetPosition({1, 2, 3});
        GameObject& child = en.CreateObject("child", &root.transform);
        // While a template is being built, AddComponent returns before OnCreate has run, which
        // leaves room to set fields that OnCreate reads.
        child.AddComponent<Needs>().field = 7;
        return root;
    }};
    GameObject& copy = e.Instantiate(t);
    EXPECT_EQ(copy.transform.Position(), Vec3(1, 2, 3));
    Needs* n = copy.GetComponentInChildren<Needs>();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->seenOnCreate, 7);
    // Each Instantiate runs the build function again and gives a separate tree.
    GameObject& second = e.Instantiate(t);
    EXPECT_NE(&second, &copy);
}

TEST(Lifecycle, ComponentLookupSelfParentsAndActiveChildren) {
    struct Marker : Component {};
    Engine e;
    GameObject& root = e.CreateObject("root");
    GameObject& mid = e.CreateObject("mid", &root.transform);
    GameObject& off = e.CreateObject("off", &mid.transform);
    GameObject& leaf = e.CreateObject("leaf", &mid.transform);
    Marker& rootMarker = root.AddComponent<Marker>();
    Marker& offMarker = off.AddComponent<Marker>();
    Marker& leafMarker = leaf.AddComponent<Marker>();
    off.SetActive(false);
    // The search upward begins with the object itself, so leaf finds its own marker before the one
    // on root.
    EXPECT_EQ(leaf.GetComponentInParent<Marker>(), &leafMarker);
    // mid has no marker, so the search goes on to its parent.
    EXPECT_EQ(mid.GetComponentInParent<Marker>(), &rootMarker);
    EXPECT_EQ(mid.GetComponentInChildren<Marker>(), &leafMarker);  // the inactive one is skipped
    off.SetActive(true);
    EXPECT_EQ(mid.GetComponentInChildren<Marker>(), &offMarker);  // depth first, in child order
}

}  // namespace
