/*
 * Replaces the contents of a master table with the rows of a downloaded CSV file. The file name
 * selects an entry of kMasterFiles, which supplies the table and the functions to renew, fill and
 * probe it. run reads the whole file before it opens the transaction, then renews, inserts, marks
 * and records inside it, so one false result undoes all these steps.
 */
#include "game/data/MasterImport.h"

#include "common/CsvTable.h"
#include "engine/svc/FileUtils.h"
#include "engine/svc/Log.h"
#include "game/data/ContentDigests.h"
#include "game/data/DB.h"
#include "game/data/Database.h"
#include "game/data/Util.h"

namespace {

struct MasterFile {
    const char* name;
    const char* table;
    void (*renew)();
    bool (*insert)(const TextRow&);
    bool (*probe)();
};

// Probes with fixed numbers look up one particular row: stage.csv needs data for stage 1, and
// block.csv for the pair 5 and 1. A file without that row fails its probe even if it has others.
const MasterFile kMasterFiles[] = {
    {"bird_kinds.csv", "bird_about", Util::delAboutData, Util::regAboutData,
     [] { return !Util::getAboutAllData().empty(); }},
    {"stage.csv", "stage_about", Util::delStageAbout, Util::regStageAbout,
     [] { return !Util::getStageAbout(1).empty(); }},
    {"trap.csv", "trap_about", Util::delTrapAbout, Util::regTrapAbout,
     [] { return !Util::getAllTrapAbout().empty(); }},
    {"food.csv", "food_about", Util::delFoodAbout, Util::regFoodAbout,
     [] { return !Util::getAllFoodAbout().empty(); }},
    {"level.csv", "level_about", Util::delLevelAbout, Util::regLevelAbout,
     [] { return !Util::getLevelData(1).empty(); }},
    {"gacha_prize.csv", "prize_about", Util::delPrizeAbout, Util::regPrizeAbout,
     [] { return !Util::getPrizeAbout(1, 1).empty(); }},
    {"block.csv", "block_about", Util::delBlockAbout, Util::regBlockAbout,
     [] { return !Util::getBlockAbout(5, 1).empty(); }},
};

const MasterFile* find(const std::string& fileName) {
    for (const MasterFile& file : kMasterFiles) {
        if (fileName == file.name) return &file;
    }
    return nullptr;
}

}  // namespace

bool MasterImport::isMasterFile(const std::string& fileName) {
    return find(fileName) != nullptr;
}

bool MasterImport::run(int fileno, const std::string& fileName, bool wholeLines) {
    const MasterFile* file = find(fileName);
    if (file == nullptr) return false;
    engine::FileUtils& files = engine::FileUtils::instance();
    std::string path = files.getWritablePath() + fileName;
    // Checked before the table is renewed, so a missing file costs no stored rows.
    if (!files.isFileExist(path)) {
        engine::logWarning("master: %s is missing, table kept", path.c_str());
        return false;
    }
    std::string text = files.getStringFromFile(path);
    auto stat = ContentDigests::statOf(path);
    bool done = Database::instance().transaction([&] {
        file->renew();
        // renew returns nothing, so its success is judged by whether the table is there
        // afterwards.
        if (!Database::instance().tableExists(file->table)) return false;
        // A refused row ends the import only with wholeLines; otherwise the loop goes on to the
        // next row.
        for (const TextRow& row : common::CsvTable::parse(text).rows)
            if (!file->insert(row) && wholeLines) return false;
        DB::setisDLCheck(fileno, 1);
        // The digest is taken from the text that was just imported, not from a second read of the
        // file. Without a stat result the stamp is left empty.
        ContentDigests::record(fileno, {ContentDigests::sha256Hex(text), static_cast<long long>(text.size()),
                                        stat ? stat->stamp : ""});
        return true;
    });
    if (!done) engine::logWarning("master: import of %s failed, table kept", fileName.c_str());
    return done;
}

bool MasterImport::probe(const std::string& fileName) {
    const MasterFile* file = find(fileName);
    // An unknown name passes, so callers can probe any downloaded file without asking isMasterFile
    // first.
    return file == nullptr || file->probe();
}
