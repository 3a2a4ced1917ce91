#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

// Catch records the game uploaded and saw acknowledged: the answer it received (after any fault the
// proxy put on it) was a 200 with a fail count. Each must be on the server. Any thread.
class AckedRecords {
public:
    static constexpr const char* kEndpoint = "reg_record.php";

    // One upload: its form body and the answer the game got.
    void answered(const std::string& requestBody, int status, const std::string& answerBody);
    int count() const;
    // One line per acknowledged record the server's database does not hold (as often as it was
    // acknowledged).
    std::vector<std::string> missingFrom(const std::string& serverDbPath) const;

private:
    mutable std::mutex mutex_;
    // The record's fields in the order of the server's records table, and how often it was acknowledged.
    std::map<std::vector<long long>, int> acked_;
};
