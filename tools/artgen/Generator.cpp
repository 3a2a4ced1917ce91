#include "tools/artgen/Generator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "tools/artgen/ArtCatalogue.h"
#include "tools/artgen/AtlasPacker.h"
#include "tools/artgen/ContactSheet.h"
#include "tools/artgen/Files.h"
#include "tools/artgen/Manifest.h"
#include "tools/artgen/Parallel.h"
#include "tools/artgen/Particles.h"
#include "tools/artgen/SoundSynth.h"

namespace artgen {

namespace fs = std::filesystem;

namespace {

constexpr int kAtlasMaxWidth = 2048;

struct Rendered {
    const Picture* picture = nullptr;
    cairo_surface_t* surface = nullptr;
};

cairo_surface_t* render(const Picture& pic) {
    const int w = static_cast<int>(std::lround(pic.width * kDensity));
    const int h = static_cast<int>(std::lround(pic.height * kDensity));
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, kDensity, kDensity);
    Painter painter(cr);
    if (pic.draw) pic.draw(painter);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
}

std::string standaloneFolder(const Picture& pic) {
    if (!pic.folder.empty()) return pic.folder;
    return pic.side == Side::Client ? "client/hd" : "server/dl/hd";
}

std::string sheetFolder(Side side) {
    return side == Side::Client ? "client/hd" : "server/dl/hd";
}

bool validName(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-')) return false;
    return true;
}

Catalogue buildCatalogue(const ContentData& data, const std::vector<BirdLook>& looks) {
    Catalogue cat;
    addInterfaceArt(cat, data);
    addMapArt(cat, data);
    addFieldArt(cat, data);
    addTrapArt(cat, data);
    addPrizeArt(cat, data);
    addBirdArt(cat, data, looks);
    addCharacterArt(cat, data);
    addParticleTextures(cat);
    return cat;
}

// A written file: its path under the output folder and its bytes.
struct Output {
    std::string path;
    std::string bytes;
};

void copyTables(const std::string& fromDir, const std::string& toDir, std::vector<Output>& outputs) {
    std::error_code ec;
    if (!fs::is_directory(fromDir, ec)) return;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(fromDir, ec))
        if (e.is_regular_file() && e.path().extension() == ".csv") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files)
        outputs.push_back({toDir + "/" + f.filename().string(), readFile(f.string())});
}

}  // namespace

int runGenerator(const GeneratorOptions& opt) {
    const std::optional<ContentData> loaded = loadContentData(opt.masterDir, opt.resourceDir);
    if (!loaded) return 1;
    const ContentData& data = *loaded;
    const std::vector<BirdLook> looks = loadBirdLooks(opt.artDir + "/birds.csv");
    const Catalogue cat = buildCatalogue(data, looks);

    std::set<std::string> seen;
    for (const auto& pic : cat) {
        if (!validName(pic.name) || !seen.insert(pic.name).second) {
            std::fprintf(stderr, "artgen: picture name \"%s\" is invalid or given twice\n", pic.name.c_str());
            return 1;
        }
    }

    std::vector<Rendered> rendered(cat.size());
    parallelFor(cat.size(), [&](size_t i) { rendered[i] = {&cat[i], render(cat[i])}; });

    // Group into standalone files and atlases.
    std::map<std::pair<Side, std::string>, std::vector<FrameImage>> sheets;
    std::vector<Output> outputs;
    std::vector<std::pair<const Rendered*, std::string>> standalone;  // picture, path
    std::ostringstream locations;
    locations << "name,location\n";
    for (const auto& r : rendered) {
        const Picture& pic = *r.picture;
        if (pic.sheet.empty()) {
            const std::string path = standaloneFolder(pic) + "/" + pic.name;
            standalone.push_back({&r, path});
            locations << pic.name << "," << path << "\n";
        } else {
            sheets[{pic.side, pic.sheet}].push_back({pic.name, r.surface});
            locations << pic.name << "," << sheetFolder(pic.side) << "/" << pic.sheet << ".plist\n";
        }
    }

    struct SheetJob {
        std::string folder, stem;
        const std::vector<FrameImage>* frames;
    };
    std::vector<SheetJob> sheetJobs;
    for (const auto& [key, frames] : sheets)
        sheetJobs.push_back({sheetFolder(key.first), key.second, &frames});

    const size_t sheetOutputs = sheetJobs.size() * 2;
    std::vector<Output> encoded(sheetOutputs + standalone.size());
    parallelFor(sheetJobs.size() + standalone.size(), [&](size_t i) {
        if (i < sheetJobs.size()) {
            const SheetJob& job = sheetJobs[i];
            const PackedAtlas atlas = packShelves(*job.frames, kAtlasMaxWidth);
            cairo_surface_t* tex = composeAtlas(atlas, *job.frames);
            encoded[2 * i] = {job.folder + "/" + job.stem + ".png", pngBytes(tex)};
            encoded[2 * i + 1] = {job.folder + "/" + job.stem + ".plist",
                                  atlasPlist(atlas, job.stem + ".png")};
            cairo_surface_destroy(tex);
        } else {
            const auto& [r, path] = standalone[i - sheetJobs.size()];
            encoded[sheetOutputs + i - sheetJobs.size()] = {path, pngBytes(r->surface)};
        }
    });
    outputs.insert(outputs.end(), encoded.begin(), encoded.end());

    for (const auto& def : particleDefinitions())
        outputs.push_back({"client/particle/" + def.name, def.plist});
    for (auto& sound : synthesizeSounds())
        outputs.push_back({"client/sound/" + sound.name, std::move(sound.bytes)});
    copyTables(opt.masterDir, "server/dl", outputs);
    copyTables(opt.resourceDir, "client", outputs);

    // Manifest over everything the server serves.
    std::vector<ServedFile> served;
    for (const auto& o : outputs) {
        if (o.path.rfind("server/dl/", 0) != 0) continue;
        const std::string name = fs::path(o.path).filename().string();
        served.push_back({name, fileTypeOf(name), contentHash(o.bytes)});
    }
    const std::string versionsPath = opt.artDir + "/versions.csv";
    const std::vector<VersionRow> resolved = resolveVersions(readVersionTable(versionsPath), served);
    outputs.push_back({"server/manifest.csv", manifestText(resolved, served)});
    if (opt.lock && !writeFile(versionsPath, versionTableText(resolved))) return 1;

    std::ostringstream sizes;
    sizes << "name,width_points,height_points\n";
    for (const auto& pic : cat) sizes << pic.name << "," << pic.width << "," << pic.height << "\n";
    outputs.push_back({"sizes.csv", sizes.str()});
    outputs.push_back({"locations.csv", locations.str()});

    std::vector<SheetEntry> entries;
    for (const auto& r : rendered) entries.push_back({r.picture->name, r.surface});
    cairo_surface_t* contact = contactSheet(entries);
    outputs.push_back({"contact-sheet.png", pngBytes(contact)});
    cairo_surface_destroy(contact);
    for (auto& r : rendered) cairo_surface_destroy(r.surface);

    // Start from a clean tree so that pictures dropped from the catalogue do not linger.
    std::error_code ec;
    fs::remove_all(fs::path(opt.outDir) / "client", ec);
    fs::remove_all(fs::path(opt.outDir) / "server", ec);
    bool ok = true;
    for (const auto& o : outputs) ok = writeFile(opt.outDir + "/" + o.path, o.bytes) && ok;
    std::printf("artgen: %zu pictures, %zu atlases, %zu files written to %s\n", cat.size(), sheetJobs.size(),
                outputs.size(), opt.outDir.c_str());
    return ok ? 0 : 1;
}

}  // namespace artgen
