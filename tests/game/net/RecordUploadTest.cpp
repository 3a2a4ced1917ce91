/*
 * Checks that the answer to a record upload replaces a stage's stored fail count only when it is a
 * number sent with a good status. Each upload scripts the answer, sends the record and reads the
 * setting back two frames later, so the stored count carries over from one upload to the next.
 */
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "NetAnswers.h"
#include "ScriptedServer.h"
#include "engine/core/Scene.h"
#include "game/data/SettingsKeys.h"
#include "game/net/RecordUpload.h"

namespace {

class RecordUploadTest : public GameFixture {
protected:
    RecordUploadTest() {
        useServer(server_.url());
        openSettings();
        makeRegisteredOwner(77);
        scene_ = engine::Scene::create();
        driver_.runScene(scene_);
    }
    int upload(const std::string& answer, int status = 200) {
        server_.answer("reg_record.php", answer, status);
        RecordUpload::send(scene_, 2, 3, {120, 3, 150, 4, 1});
        driver_.frames(2);
        return settings::fail_(2, 3).get();
    }

    ScriptedServer server_;
    engine::Scene* scene_ = nullptr;
};

}  // namespace

TEST_F(RecordUploadTest, OnlyACountIsStored) {
    EXPECT_EQ(upload("4"), 4);
    EXPECT_EQ(server_.bodiesOf("reg_record.php")[0],
              std::string("&area_no=2&stage_no=3&point=120&shipment=3&point_record=150&shipment_record=4"
                          "&status_info=1&ownerNo=77&key=") +
                  kTestOwnerKey);
    // The 4 stored above has to survive each of these answers.
    for (const char* refused : {"-9999", "", "-", "1-2", " \t", "<html>"})
        EXPECT_EQ(upload(refused), 4) << refused;
    EXPECT_EQ(upload("9", 500), 4);
    // Zero differs from the 4 kept so far, so this shows a good answer still being stored, blanks
    // trimmed.
    EXPECT_EQ(upload(" 0 "), 0);
}
