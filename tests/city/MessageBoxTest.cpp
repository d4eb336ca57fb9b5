/*
 * Drives the message box of the "Messages" scene through its open methods and its close button,
 * and checks the text, the picture and whether the map can still be dragged. The fixture loads the
 * scene in English and keeps pointers to the box and to the camera's drag component, which the
 * tests share. Opening a message normally turns dragging off and closing it turns dragging on, so
 * most checks look at both sides of that pair. The final test replaces the language and loads the
 * scene again.
 */
#include <gtest/gtest.h>

#include <functional>

#include "city/SendMessage.h"
#include "engine/core/DataError.h"
#include "engine/core/Log.h"
#include "engine/testing/GameHarness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tests/support/HarnessFixture.h"
#include "world/MainCameraMoving.h"

using engine::PersistentStore;
using engine::testing::GameHarness;

namespace {

class MessageBoxTest : public testsupport::HarnessTest {
protected:
    MessageBoxTest() : HarnessTest(testsupport::Options::Fixture("city")) {
        // The language is stored before the scene is entered, and both pointers are fetched
        // afterwards because they refer to components of the loaded scene.
        PersistentStore::SetString("langfile", "english");
        Enter("Messages");
        box = Get<SendMessage>("CanvasMessage");
        drag = Get<MainCameraMoving>("Main Camera");
    }
    bool Shown() { return CanvasOn("CanvasMessage"); }
    std::string ShownText() { return h.Text("CanvasMessage/Panel/Panel/Image/Text").value_or("<none>"); }
    std::string Picture() {
        return h.Find("CanvasMessage/Panel/Panel")->GetComponent<engine::Image>()->spritePath();
    }

    SendMessage* box = nullptr;
    MainCameraMoving* drag = nullptr;
};

}  // namespace

TEST_F(MessageBoxTest, CityLevelNoticeShowsTextAndLevelAndCloseGivesTheMapBack) {
    EXPECT_FALSE(Shown());
    box->OpenMessageCityLevel("Herald13v1", "level is insufficient. Level required", 4);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(ShownText(), "Level required: 4");  // later entry, level written straight after
    EXPECT_EQ(Picture(), "Canvas/Message/ico/Herald13v1");
    EXPECT_FALSE(drag->enabled);

    EXPECT_TRUE(h.Click("CanvasMessage/Panel/Panel/btnClose"));
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(drag->enabled);
}

TEST_F(MessageBoxTest, EveryOpenStopsDraggingExceptTheBattleNotice) {
    using Open = std::function<void()>;
    struct Case {
        const char* name;
        Open open;
        bool stopsDragging;
    } cases[] = {
        {"OpenMessage", [&] { box->OpenMessage("Vizier1", "Soon"); }, true},
        {"OpenMessage1", [&] { box->OpenMessage1("Babylon1", "Soon"); }, true},
        {"OpenMessageBattle", [&] { box->OpenMessageBattle("Vizier1", "Soon"); }, false},
        {"OpenMessageCityLevel", [&] { box->OpenMessageCityLevel("Herald13v1", "Soon", 12); }, true},
    };
    // Four open methods times two starting states give eight runs. With dragging off beforehand,
    // the battle notice must leave it off, which shows that it does not touch the flag at all.
    for (const Case& c : cases)
        for (bool dragBefore : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (dragBefore ? " drag on" : " drag off"));
            drag->enabled = dragBefore;
            c.open();
            EXPECT_TRUE(Shown());
            EXPECT_EQ(drag->enabled, c.stopsDragging ? false : dragBefore);
            // Only the start of the text is compared, because OpenMessageCityLevel writes the
            // level 12 straight after it.
            EXPECT_EQ(ShownText().rfind("Not yet", 0), 0u);
            h.Click("CanvasMessage/Panel/Panel/btnClose");
            EXPECT_FALSE(Shown());
            EXPECT_TRUE(drag->enabled);  // closing any message gives dragging back
        }
}

TEST_F(MessageBoxTest, OpenBoxHoldsTheMapStill) {
    box->OpenMessage("Vizier1", "Soon");
    h.Step(1);
    engine::Vector3 before = h.Find("Main Camera")->transform->position();
    // The same drag is made again once the box is closed; that second one must move the camera,
    // which proves the gesture works and that the open box was what stopped it.
    h.Drag(900, 360, 300, 360, 6);
    EXPECT_EQ(h.Find("Main Camera")->transform->position(), before);
    h.Click("CanvasMessage/Panel/Panel/btnClose");
    h.Drag(900, 360, 300, 360, 6);
    EXPECT_NE(h.Find("Main Camera")->transform->position(), before);
}

TEST_F(MessageBoxTest, UnknownKeyKeepsThePreviousTextAndAMissingPictureIsOnlyLogged) {
    box->OpenMessage("Vizier1", "Soon");
    // Capture starts after the first message, so only what the second one logs is counted.
    engine::LogCapture log;
    box->OpenMessage("NoSuchPicture", "No such message");
    EXPECT_TRUE(Shown());
    EXPECT_EQ(ShownText(), "Not yet");
    EXPECT_EQ(box->s_text(), "Not yet");
    EXPECT_GE(log.Count("NoSuchPicture"), 1);
}

TEST_F(MessageBoxTest, WithoutAMessageTableTheBoxStaysClosed) {
    for (const char* langfile : {"", "klingon", "../english"}) {
        SCOPED_TRACE(langfile);
        PersistentStore::SetString("langfile", langfile);
        h.LoadScene("Messages");
        // Loading the scene again builds new objects, so the pointers taken in the constructor are
        // replaced before use.
        h.Step(1);
        box = h.Find("CanvasMessage")->GetComponent<SendMessage>();
        drag = h.Find("Main Camera")->GetComponent<MainCameraMoving>();
        // The exception has to come before any change to the scene: the box is still hidden and
        // dragging is still on afterwards.
        EXPECT_THROW(box->OpenMessage("Vizier1", "Soon"), engine::DataError);
        EXPECT_FALSE(Shown());
        EXPECT_TRUE(drag->enabled);
    }
}
