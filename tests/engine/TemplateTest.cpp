/*
 * Checks that object trees built from template XML, copied from live objects, or saved and read
 * again carry the same fields, references and assets. Probe is the instrument: its Serialize names
 * each field to the archive, and its Awake notes what had arrived by then. The template tests
 * parse XML text directly, instantiate it and inspect the resulting components. Order matters:
 * fields and references must be in place before Awake, and a log capture must exist before the
 * call whose lines it looks for.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/TypeRegistry.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/assets/TextAsset.h"
#include "tests/support/AssetTreeApp.h"
#include "tests/support/LogCapture.h"

namespace {

// Records in Awake what its fields held, so a test sees whether they were set first.
class Probe : public Component {
    QD_COMPONENT(Probe)
  public:
    bool _flag = false;
    int _count = 0;
    float _speed = 0;
    std::string _label;
    glm::vec2 _size{0};
    glm::vec3 _offset{0};
    glm::vec4 _color{0};
    std::vector<int> _ints;
    std::vector<float> _floats;
    std::vector<std::string> _names;
    AssetRef _text;
    Handle<GameObject> _target;
    std::vector<Handle<GameObject>> _targets;
    Handle<Probe> _peer;

    // These are not passed to Serialize, so they tell what happened to this one instance and are
    // not filled from a template or a copied object.
    int awakeCount = 0;
    std::string seenInAwake;
    GameObject* targetInAwake = nullptr;
    Probe* peerInAwake = nullptr;

    // Reading, cloning and saving all depend on this one list. A field left out would keep its
    // default in an instance and be missing from a copy or a saved template. The names must match
    // the XML attributes and List fields.
    void Serialize(FieldArchive& ar) override {
        ar.Field("_flag", _flag);
        ar.Field("_count", _count);
        ar.Field("_speed", _speed);
        ar.Field("_label", _label);
        ar.Field("_size", _size);
        ar.Field("_offset", _offset);
        ar.Field("_color", _color);
        ar.Field("_ints", _ints);
        ar.Field("_floats", _floats);
        ar.Field("_names", _names);
        ar.Field("_text", _text);
        ar.Field("_target", _target);
        ar.Field("_targets", _targets);
        ar.Field("_peer", _peer);
    }
    // The handles are resolved here and kept as plain pointers, so a reference filled in only
    // after Awake would show as null.
    void Awake() override {
        ++awakeCount;
        seenInAwake = _label + "/" + std::to_string(_count);
        targetInAwake = _target.Get();
        peerInAwake = _peer.Get();
    }
};
QD_REGISTER_COMPONENT(Probe)

class Other : public Component {
    // Has no fields; it serves as a real component of the wrong type in the reference and
    // type-match checks.
    QD_COMPONENT(Other)
};
QD_REGISTER_COMPONENT(Other)

std::shared_ptr<TemplateAsset> ParseTemplate(const std::string& xml) {
    std::vector<uint8_t> bytes(xml.begin(), xml.end());
    return TemplateAsset::Parse(bytes, "test.prefab.xml");
}

class TemplateTest : public ::testing::Test {
  protected:
    AssetTreeApp app;
};

// References here are paths from the root, where the component sits: "." is the root itself,
// "Body:Probe" a component on a child, an empty Item a null entry. Body comes after the component
// that names it, so such references can be resolved only once the child exists. _names uses a List
// because "b, c" contains a comma.
const char* kProbeTemplate = R"(
<Object name="Fx" position="1,2,3" rotation="0,0,90" scale="2,2,1">
  <Component type="Probe" _flag="true" _count="7" _speed="1.5" _label="hello" _size="3,4"
             _offset="1,2,3" _color="1,0.5,0,1" _ints="1,2,3" _floats="0.5,-1"
             _text="Texts/:Greeting" _target="Body/Label" _peer="Body:Probe">
    <List field="_names"><Item>a</Item><Item>b, c</Item></List>
    <List field="_targets"><Item>.</Item><Item>Body</Item><Item/></List>
  </Component>
  <Component type="NoSuchType" x="1"/>
  <Object name="Body">
    <Component type="Probe" _label="body"/>
    <Object name="Label" active="false"/>
  </Object>
</Object>)";

TEST_F(TemplateTest, FieldsAreSetBeforeAwakeAndUnknownTypesAreSkipped) {
    app.Write("Texts/Greeting.txt", "hi there");
    LogCapture log;
    GameObject* parent = GameObject::Create("Parent");
    GameObject* fx = Instantiate(ParseTemplate(kProbeTemplate), parent);
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->parent(), parent);
    EXPECT_EQ(fx->name(), "Fx");
    EXPECT_TRUE(log.Contains("NoSuchType"));

    auto* p = fx->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(fx->components().size(), 1u) << "the unknown component is not added";
    EXPECT_EQ(p->awakeCount, 1);
    EXPECT_EQ(p->seenInAwake, "hello/7");
    GameObject* label = fx->Find("Body/Label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(p->targetInAwake, label);
    EXPECT_EQ(p->peerInAwake, fx->Find("Body")->GetComponent<Probe>());
    EXPECT_FALSE(label->activeSelf());

    EXPECT_TRUE(p->_flag);
    EXPECT_FLOAT_EQ(p->_speed, 1.5f);
    EXPECT_EQ(p->_size, glm::vec2(3, 4));
    EXPECT_EQ(p->_offset, glm::vec3(1, 2, 3));
    EXPECT_EQ(p->_color, glm::vec4(1, 0.5f, 0, 1));
    EXPECT_EQ(p->_ints, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(p->_floats, (std::vector<float>{0.5f, -1}));
    EXPECT_EQ(p->_names, (std::vector<std::string>{"a", "b, c"}));
    // The empty Item keeps its place as a null handle instead of being dropped from the list.
    ASSERT_EQ(p->_targets.size(), 3u);
    EXPECT_EQ(p->_targets[0].Get(), fx);
    EXPECT_EQ(p->_targets[1].Get(), fx->Find("Body"));
    EXPECT_FALSE(p->_targets[2]);
    auto text = p->_text.As<TextAsset>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "hi there");

    EXPECT_EQ(fx->transform().localPosition, glm::vec3(1, 2, 3));
    EXPECT_NEAR(fx->transform().localEulerAngles().z, 90.0f, 1e-3);
    EXPECT_EQ(fx->transform().localScale, glm::vec3(2, 2, 1));
}

TEST_F(TemplateTest, InactiveParentDefersAwakeOfTheInstance) {
    GameObject* parent = GameObject::Create("Parent");
    parent->SetActive(false);
    GameObject* fx = Instantiate(ParseTemplate(kProbeTemplate), parent);
    // The component already exists under the inactive parent; only Awake waits. Activating the
    // parent then wakes it once, with its fields in place.
    auto* p = fx->GetComponent<Probe>();
    EXPECT_EQ(p->awakeCount, 0);
    parent->SetActive(true);
    EXPECT_EQ(p->awakeCount, 1);
    EXPECT_EQ(p->seenInAwake, "hello/7");
}

// Values that do not parse, references that name nothing, and references of the
// wrong type leave the field as it was, each with a log line.
struct BadCase {
    const char* attributes;
    const char* logPart;
};

class TemplateBadValueTest : public TemplateTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(TemplateBadValueTest, BadValueIsLoggedAndFieldKeepsItsDefault) {
    LogCapture log;
    // Other sits on the same object so that ".:Other" finds a component and fails on its type, not
    // on its absence.
    std::string xml = std::string(R"(<Object name="R"><Component type="Other"/><Component type="Probe" )") +
                      GetParam().attributes + "/></Object>";
    GameObject* r = Instantiate(ParseTemplate(xml));
    ASSERT_NE(r, nullptr);
    auto* p = r->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    // These checks run for every case, so a bad value must also leave the other fields alone. The
    // missing text is judged by its log line only.
    EXPECT_EQ(p->_count, 0);
    EXPECT_EQ(p->_offset, glm::vec3(0));
    EXPECT_FALSE(p->_target);
    EXPECT_FALSE(p->_peer);
    EXPECT_TRUE(log.Contains(GetParam().logPart)) << GetParam().attributes;
}

// "7x" begins with a valid number, yet the trailing letter rejects the whole value, and "1,2" is
// one part short of a three-part vector. Neither may be stored in part.
INSTANTIATE_TEST_SUITE_P(Cases, TemplateBadValueTest,
                         ::testing::Values(BadCase{R"(_count="seven")", "Bad value for field _count"},
                                           BadCase{R"(_count="7x")", "Bad value for field _count"},
                                           BadCase{R"(_offset="1,2")", "Bad value for field _offset"},
                                           BadCase{R"(_target="Nowhere")", "not found: Nowhere"},
                                           BadCase{R"(_peer=".:Probe_")", "not found"},
                                           BadCase{R"(_peer=".:Other")", "is a Other, not a Probe"},
                                           BadCase{R"(_text="Texts/:Missing")", "not found: Texts/Missing"}));

TEST_F(TemplateTest, CloneRemapsReferencesInsideAndKeepsThoseOutside) {
    GameObject* outside = GameObject::Create("Outside");
    GameObject* fx = Instantiate(ParseTemplate(kProbeTemplate));
    auto* p = fx->GetComponent<Probe>();
    auto* bodyProbe = fx->Find("Body")->GetComponent<Probe>();
    // One outside reference sits on a child and another is pushed onto the root's list below, so
    // the copy has to tell outside targets from inside ones at both levels.
    bodyProbe->_target = Handle<GameObject>(outside);
    p->_targets.push_back(Handle<GameObject>(outside));
    p->_count = 42;  // live value, not the template's

    GameObject* copy = Instantiate(fx);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, fx);
    auto* cp = copy->GetComponent<Probe>();
    auto* cBody = copy->Find("Body")->GetComponent<Probe>();
    EXPECT_EQ(cp->_count, 42);
    EXPECT_EQ(cp->_label, "hello");
    EXPECT_EQ(cp->_target.Get(), copy->Find("Body/Label")) << "points into the copy";
    EXPECT_EQ(cp->_peer.Get(), cBody);
    EXPECT_EQ(cp->peerInAwake, cBody) << "fields were set before the copy woke";
    ASSERT_EQ(cp->_targets.size(), 4u);
    EXPECT_EQ(cp->_targets[0].Get(), copy);
    EXPECT_EQ(cp->_targets[3].Get(), outside) << "outside the tree stays";
    EXPECT_EQ(cBody->_target.Get(), outside);
    EXPECT_EQ(cp->_text.asset, p->_text.asset) << "the same asset, not a new load";
    EXPECT_FALSE(copy->Find("Body/Label")->activeSelf());
    EXPECT_EQ(copy->transform().localScale, glm::vec3(2, 2, 1));
}

TEST_F(TemplateTest, CloneTellsApartSiblingsOfTheSameName) {
    GameObject* root = GameObject::Create("Grid");
    GameObject::Create("Cell", root);
    GameObject* second = GameObject::Create("Cell", root);
    auto* p = root->AddComponent<Probe>();
    // Both children answer to the path "Cell", so remapping by name could land on the wrong one.
    // The copied reference must follow the child's position, index 1.
    p->_target = Handle<GameObject>(second);
    GameObject* copy = Instantiate(root);
    EXPECT_EQ(copy->GetComponent<Probe>()->_target.Get(), copy->GetChild(1));
}

TEST_F(TemplateTest, SavedTemplateReadsBackTheSame) {
    GameObject* fx = Instantiate(ParseTemplate(kProbeTemplate));
    // 0.1 has no exact binary form, so the saved text needs enough digits to give the same float
    // back; the check below is exact for that reason.
    fx->GetComponent<Probe>()->_speed = 0.1f;
    std::string xml = SaveTemplate(fx);
    GameObject* again = Instantiate(ParseTemplate(xml));
    ASSERT_NE(again, nullptr);
    auto* p = again->GetComponent<Probe>();
    EXPECT_EQ(p->_speed, 0.1f) << "floats round-trip exactly";
    EXPECT_EQ(p->_names, (std::vector<std::string>{"a", "b, c"}));
    EXPECT_EQ(p->_target.Get(), again->Find("Body/Label"));
    EXPECT_EQ(p->_peer.Get(), again->Find("Body")->GetComponent<Probe>());
    // The asset is saved as its reference, not its content. This test writes no Greeting.txt, and
    // the reference must still reach the saved text.
    EXPECT_NE(xml.find("Texts/:Greeting"), std::string::npos);
}

// Instances after the first come from the template's parsed form: the same
// fields, references into their own tree and the same assets, with the text
// not read again (a change to the parsed text shows only once the document is
// handed out for changes, which drops the form).
TEST_F(TemplateTest, LaterInstancesComeFromTheParsedFormWithTheSameResult) {
    app.Write("Texts/Greeting.txt", "hi there");
    LogCapture log;
    // One template serves all three instances; parsing anew inside the loop would leave no earlier
    // form to reuse.
    auto tmpl = ParseTemplate(kProbeTemplate);
    std::vector<GameObject*> made;
    for (int i = 0; i < 3; ++i) made.push_back(Instantiate(tmpl));
    int skipped = 0;
    for (const auto& line : log.lines)
        skipped += line.text.find("Skipped component NoSuchType") != std::string::npos;
    EXPECT_EQ(skipped, 1) << "the template is read once";
    for (GameObject* fx : made) {
        ASSERT_NE(fx, nullptr);
        auto* p = fx->GetComponent<Probe>();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(fx->components().size(), 1u);
        EXPECT_EQ(p->seenInAwake, "hello/7");
        EXPECT_EQ(p->targetInAwake, fx->Find("Body/Label")) << "its own tree";
        EXPECT_EQ(p->peerInAwake, fx->Find("Body")->GetComponent<Probe>());
        EXPECT_EQ(p->_names, (std::vector<std::string>{"a", "b, c"}));
        ASSERT_EQ(p->_targets.size(), 3u);
        EXPECT_EQ(p->_targets[0].Get(), fx);
        EXPECT_FALSE(p->_targets[2]);
        EXPECT_EQ(p->_text.asset, made[0]->GetComponent<Probe>()->_text.asset);
        EXPECT_EQ(fx->Find("Body")->GetComponent<Probe>()->_label, "body");
        EXPECT_FALSE(fx->Find("Body/Label")->activeSelf());
        EXPECT_NEAR(fx->transform().localEulerAngles().z, 90.0f, 1e-3);
        EXPECT_EQ(fx->transform().localScale, glm::vec3(2, 2, 1));
    }

    // An edit through root() leaves the parsed form in use, so 99 goes unseen and 7 comes out.
    // Calling document() drops the form, and the next instance reads the text, which by then says
    // 98.
    tmpl->root().child("Component").attribute("_count").set_value("99");
    EXPECT_EQ(Instantiate(tmpl)->GetComponent<Probe>()->_count, 7) << "the form, not the text";
    tmpl->document().child("Object").child("Component").attribute("_count").set_value("98");
    EXPECT_EQ(Instantiate(tmpl)->GetComponent<Probe>()->_count, 98) << "a changed document is read again";
}

// A component whose Serialize asks for other fields from one instance to the
// next cannot take recorded values: it is read from the file instead.
class Moody : public Component {
    QD_COMPONENT(Moody)
  public:
    // Static, so it applies to every Moody and outlives a test; the test below ends with it false
    // again.
    static inline bool useB = false;
    int _a = 0, _b = 0;
    void Serialize(FieldArchive& ar) override {
        if (useB)
            ar.Field("_b", _b);
        else
            ar.Field("_a", _a);
    }
};
QD_REGISTER_COMPONENT(Moody)

TEST_F(TemplateTest, FieldsThatDoNotReplayAreReadFromTheFile) {
    LogCapture log;
    auto tmpl = ParseTemplate(R"(<Object name="M"><Component type="Moody" _a="1" _b="2"/></Object>)");
    Moody::useB = false;
    auto* first = Instantiate(tmpl)->GetComponent<Moody>();
    // The first instance asked for _a and this one asks for _b, so the recorded values do not fit
    // and the 2 has to come from the XML. Switching back afterwards checks that the third instance
    // gets its 1 again.
    Moody::useB = true;
    auto* second = Instantiate(tmpl)->GetComponent<Moody>();
    Moody::useB = false;
    auto* third = Instantiate(tmpl)->GetComponent<Moody>();
    EXPECT_EQ(first->_a, 1);
    EXPECT_EQ(second->_b, 2);
    EXPECT_EQ(third->_a, 1);
    EXPECT_TRUE(log.Contains("did not replay"));
}

TEST(TypeRegistryTest, MakesRegisteredTypesAndMatchesSubclasses) {
    EXPECT_NE(TypeRegistry::Create("Probe"), nullptr);
    EXPECT_EQ(TypeRegistry::Create("Nope"), nullptr);
    // Matching needs no owning object: it is tried on a bare component, first by its own type,
    // then by its base.
    Probe probe;
    EXPECT_TRUE(TypeRegistry::Matches(&probe, "Probe"));
    EXPECT_TRUE(TypeRegistry::Matches(&probe, "Component"));
    EXPECT_FALSE(TypeRegistry::Matches(&probe, "Other"));
    EXPECT_FALSE(TypeRegistry::Matches(&probe, "Unregistered")) << "unregistered names match exactly only";
    EXPECT_EQ(TypeRegistry::Create("Component"), nullptr) << "the base is not made by name";
}

}  // namespace
