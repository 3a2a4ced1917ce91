/*
 * Prepares what a test server needs and starts it. The constructor creates the database, lets the
 * test alter it, writes the content folder and the settings, and only then launches the process
 * with all three. post() builds on client() and turns failures into text, so tests can compare one
 * string.
 */
#include "ServerProcess.h"

#include <cstdio>
#include <filesystem>

#include "TestDatabase.h"

std::string writeFixtureContent(const std::string& dir) {
    std::string picture;
    // Covers all 256 byte values, zero included, so a download that treats the picture as text
    // would change it.
    for (int i = 0; i < 256; ++i) picture.push_back(static_cast<char>(i));
    picture += "\r\n\n-9999\n";
    auto put = [&](const std::string& rel, const std::string& data) {
        writeFile((std::filesystem::path(dir) / rel).string(), data);
    };
    // Types 1 and 2 have their files under dl/hd, type 3 directly under dl. The last three rows
    // are faulty on purpose: a missing file, a path leading out of the folder and a version that
    // is not a number.
    put("manifest.csv",
        "fileno,name,type,ver\n"
        "1,stage.csv,3,2\n"
        "2,bird_kinds.csv,3,1\n"
        "5,birds01.plist,2,3\n"
        "6,birds01.png,1,3\n"
        "7,missing.png,1,1\n"
        "8,../Birds.db,3,1\n"
        "9,bad-version.csv,3,x\n");
    // Area 1 stage 2 is the last of its area and area 2 stage 1 has no birds: neither can hold an event.
    put("dl/stage.csv",
        "area_no,stage_no,appear_birds_kinds,appear_birds_sum,ng_trap,c1,c2,c3,c4,isLastStage\r"
        "1,1,1 2,3,,bird,1,1,sum,0\r"
        "1,2,2,3,,bird,2,1,sum,1\r"
        "2,1,3,0,,bird,3,1,sum,0\r");
    // Rows end in a bare carriage return, as in stage.csv, and the name is not ASCII.
    put("dl/bird_kinds.csv", "no,bNo,view_turn,name\r1,1,1,スズメ\r");
    put("dl/bad-version.csv", "x\r");
    put("dl/hd/birds01.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>\n");
    put("dl/hd/birds01.png", picture);
    put("secret.txt", "not for download");
    // In the download folder but not in the manifest: never served either.
    put("dl/stray.csv", "not for download");
    put("dl/.hidden", "not for download");
    return picture;
}

std::string ServerProcess::keyFor(int n) {
    // Two halves of 16 digits and the closing zero. For n = 0 they end in 5eed and ABCDEF, one in
    // small and one in capital letters.
    char key[33];
    std::snprintf(key, sizeof key, "%016x%016X", 0x5eedu + static_cast<unsigned>(n), 0xABCDEFu * (n + 1));
    return key;
}

ServerProcess::ServerProcess(const std::string& configText,
                             const std::function<void(const std::string& db)>& prepare) {
    dbPath_ = dir_.file("server.db");
    db_ = TestDatabase::create(dir_.path());
    // Without a database nothing is launched, and the test sees it through started().
    if (db_.empty()) return;
    if (prepare) prepare(db_);
    std::string content = dir_.file("content");
    writeFixtureContent(content);
    std::string config = dir_.write("server.conf", configText);
    process_.start({"--db", db_, "--content", content, "--config", config});
}

httplib::Client ServerProcess::client() const {
    httplib::Client c("127.0.0.1", port());
    c.set_keep_alive(true);
    c.set_tcp_nodelay(true);
    c.set_connection_timeout(5);
    c.set_read_timeout(10);
    return c;
}

std::string ServerProcess::post(const std::string& path, const std::string& body) const {
    auto c = client();
    auto res = c.Post(path.c_str(), body, "application/x-www-form-urlencoded");
    // Starts with "<", so atoi gives 0 where a test expects an owner number.
    if (!res) return "<no answer>";
    if (res->status != 200) return "<status " + std::to_string(res->status) + ">";
    return res->body;
}
