#pragma once

#include <map>
#include <string>
#include <vector>

// One run of the real generator into a private folder, with readers for what it wrote.
struct FrameRect {
    int x = 0, y = 0, w = 0, h = 0;
    int sourceW = 0, sourceH = 0;
};

struct AtlasFile {
    std::string plistPath;
    std::string texture;        // textureFileName
    int width = 0, height = 0;  // metadata size
    std::map<std::string, FrameRect> frames;
};

class GeneratedContent {
public:
    // Runs artgen on the shipped content into `outDir`; "" as error on success.
    static std::string generate(const std::string& outDir);

    // Data rows, header dropped; master files end lines in carriage returns, the generated tables in line
    // feeds.
    static std::vector<std::vector<std::string>> csv(const std::string& path, char lineEnd = '\r');
    static bool pngSize(const std::string& path, int& w, int& h);
    static AtlasFile readAtlas(const std::string& plistPath);
    static std::vector<std::string> lines(const std::string& path);
    static std::string bytes(const std::string& path);
};
