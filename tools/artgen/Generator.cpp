/*
 * Runs the whole art build: loads the content tables, builds a catalogue of pictures, draws them,
 * sorts them into atlases and single files, and encodes the results. Everything to be written is
 * gathered in memory as a list of outputs, and the old tree is removed only near the end. The
 * stages pass pointers rather than copies: the layout points at the rendered pictures, which point
 * at the catalogue, so the earlier objects must outlive the later ones. The manifest is made from
 * the outputs gathered so far, which fixes its place in the order.
 */
#include "tools/artgen/Generator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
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

// Owns neither pointer: the picture belongs to the catalogue and the surface is destroyed by
// RenderedPictures.
struct Rendered {
    const Picture* picture = nullptr;
    cairo_surface_t* surface = nullptr;
};

// Picture sizes are in points; the surface is larger or smaller by kDensity, rounded to whole
// pixels. The same factor is set as the cairo scale, so draw functions work in points. The caller
// must destroy the surface.
cairo_surface_t* render(const Picture& pic) {
    const int w = static_cast<int>(std::lround(pic.width * kDensity));
    const int h = static_cast<int>(std::lround(pic.height * kDensity));
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, kDensity, kDensity);
    Painter painter(cr);
    if (pic.draw) pic.draw(painter);
    cairo_destroy(cr);
    // Finishes pending drawing before the surface is read for an atlas or a PNG.
    cairo_surface_flush(s);
    return s;
}

// A folder named by the picture itself wins over the one for its side.
std::string standaloneFolder(const Picture& pic) {
    if (!pic.folder.empty()) return pic.folder;
    return pic.side == Side::Client ? "client/hd" : "server/dl/hd";
}

std::string sheetFolder(Side side) {
    return side == Side::Client ? "client/hd" : "server/dl/hd";
}

// Names become file names and unquoted CSV fields, so a slash or a comma would change a path or a
// column. An empty name is refused too.
bool validName(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-')) return false;
    return true;
}

// The order of these calls is the order of the rows in sizes.csv and locations.csv and of the
// entries given to the contact sheet.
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

// The catalogue checked and ready to draw; nothing when an input is missing or a name is bad (said on
// standard error).
std::optional<Catalogue> loadCatalogue(const GeneratorOptions& opt) {
    const std::optional<ContentData> data = loadContentData(opt.masterDir, opt.resourceDir);
    if (!data) return std::nullopt;
    Catalogue cat = buildCatalogue(*data, loadBirdLooks(opt.artDir + "/birds.csv"));
    std::set<std::string> seen;
    for (const auto& pic : cat) {
        // The insert runs only for a valid name, and its result is false when the name was already
        // seen. Uniqueness spans both sides and all sheets, since locations.csv is keyed by name
        // alone.
        if (!validName(pic.name) || !seen.insert(pic.name).second) {
            std::fprintf(stderr, "artgen: picture name \"%s\" is invalid or given twice\n", pic.name.c_str());
            return std::nullopt;
        }
    }
    return cat;
}

// Every picture of the catalogue drawn, in catalogue order; the surfaces go with this object.
class RenderedPictures {
public:
    explicit RenderedPictures(const Catalogue& cat) : all_(cat.size()) {
        // The vector has its full size before the work starts and each job fills just its own
        // slot, so no lock is needed. Draw functions run at the same time and must not change
        // shared state.
        parallelFor(cat.size(), [&](size_t i) { all_[i] = {&cat[i], render(cat[i])}; });
    }
    ~RenderedPictures() {
        for (auto& r : all_) cairo_surface_destroy(r.surface);
    }
    // A copy would destroy the same surfaces a second time.
    RenderedPictures(const RenderedPictures&) = delete;
    RenderedPictures& operator=(const RenderedPictures&) = delete;

    const std::vector<Rendered>& all() const { return all_; }

private:
    std::vector<Rendered> all_;
};

struct Sheet {
    std::string folder, stem;
    std::vector<FrameImage> frames;
};

struct Standalone {
    const Rendered* rendered;
    std::string path;
};

// Where each picture goes: a file of its own or a frame of an atlas, and locations.csv that says so.
struct Layout {
    std::vector<Sheet> sheets;  // by side, then name
    std::vector<Standalone> standalone;
    std::string locations;
};

Layout layOut(const std::vector<Rendered>& rendered) {
    // Keyed by side as well as name, so a sheet name used on both sides gives two atlases. Frames
    // keep catalogue order within a sheet.
    std::map<std::pair<Side, std::string>, std::vector<FrameImage>> sheets;
    Layout layout;
    std::ostringstream locations;
    locations << "name,location\n";
    for (const auto& r : rendered) {
        const Picture& pic = *r.picture;
        if (pic.sheet.empty()) {
            const std::string path = standaloneFolder(pic) + "/" + pic.name;
            // Keeps the address of the vector's element, so the rendered vector must neither be
            // resized nor destroyed while the layout is in use.
            layout.standalone.push_back({&r, path});
            locations << pic.name << "," << path << "\n";
        } else {
            sheets[{pic.side, pic.sheet}].push_back({pic.name, r.surface});
            // A client picture on sheet "parts" is located at client/hd/parts.plist, the frame
            // list rather than the texture.
            locations << pic.name << "," << sheetFolder(pic.side) << "/" << pic.sheet << ".plist\n";
        }
    }
    for (auto& [key, frames] : sheets)
        layout.sheets.push_back({sheetFolder(key.first), key.second, std::move(frames)});
    layout.locations = locations.str();
    return layout;
}

// Each atlas as its picture and its frame list, then the pictures of their own, encoded in parallel.
std::vector<Output> encodePictures(const Layout& layout) {
    const size_t sheets = layout.sheets.size();
    // Slots are fixed in advance so that the result does not depend on which job ends first. With
    // 3 sheets and 4 single pictures there are 7 jobs and 10 slots: job 2 fills slots 4 and 5, job
    // 3 fills slot 6 and job 6 fills slot 9.
    std::vector<Output> encoded(2 * sheets + layout.standalone.size());
    parallelFor(sheets + layout.standalone.size(), [&](size_t i) {
        if (i < sheets) {
            const Sheet& sheet = layout.sheets[i];
            const PackedAtlas atlas = packShelves(sheet.frames, kAtlasMaxWidth);
            cairo_surface_t* tex = composeAtlas(atlas, sheet.frames);
            encoded[2 * i] = {sheet.folder + "/" + sheet.stem + ".png", pngBytes(tex)};
            encoded[2 * i + 1] = {sheet.folder + "/" + sheet.stem + ".plist",
                                  atlasPlist(atlas, sheet.stem + ".png")};
            cairo_surface_destroy(tex);
        } else {
            const size_t n = i - sheets;
            const Standalone& own = layout.standalone[n];
            encoded[2 * sheets + n] = {own.path, pngBytes(own.rendered->surface)};
        }
    });
    return encoded;
}

void addParticlesAndSounds(std::vector<Output>& outputs) {
    for (const auto& def : particleDefinitions())
        outputs.push_back({"client/particle/" + def.name, def.plist});
    for (auto& sound : synthesizeSounds())
        outputs.push_back({"client/sound/" + sound.name, std::move(sound.bytes)});
}

// Takes the .csv files directly inside the folder, not those in subfolders. A folder that does not
// exist adds nothing and is not an error here.
void copyTables(const std::string& fromDir, const std::string& toDir, std::vector<Output>& outputs) {
    std::error_code ec;
    if (!fs::is_directory(fromDir, ec)) return;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(fromDir, ec))
        if (e.is_regular_file() && e.path().extension() == ".csv") files.push_back(e.path());
    // Directory iteration has no fixed order; sorting keeps the output list the same from run to
    // run.
    std::sort(files.begin(), files.end());
    for (const auto& f : files)
        outputs.push_back({toDir + "/" + f.filename().string(), readFile(f.string())});
}

// The manifest over everything the server serves, versioned against the art folder's table; with
// --lock that table is rewritten too. False when it cannot be.
bool addManifest(const GeneratorOptions& opt, std::vector<Output>& outputs) {
    std::vector<ServedFile> served;
    for (const auto& o : outputs) {
        // True when the path does not start with the prefix: the search is held to position 0. Of
        // server/dl/hd/a.png only a.png goes into the manifest.
        if (o.path.rfind("server/dl/", 0) != 0) continue;
        const std::string name = fs::path(o.path).filename().string();
        served.push_back({name, fileTypeOf(name), contentHash(o.bytes)});
    }
    const std::string versionsPath = opt.artDir + "/versions.csv";
    const std::vector<VersionRow> resolved = resolveVersions(readVersionTable(versionsPath), served);
    outputs.push_back({"server/manifest.csv", manifestText(resolved, served)});
    // Without the lock option the table is left alone and the result is true.
    return !opt.lock || writeFile(versionsPath, versionTableText(resolved));
}

std::string sizesTable(const Catalogue& cat) {
    std::ostringstream sizes;
    sizes << "name,width_points,height_points\n";
    for (const auto& pic : cat) sizes << pic.name << "," << pic.width << "," << pic.height << "\n";
    return sizes.str();
}

std::string contactSheetPng(const std::vector<Rendered>& rendered) {
    std::vector<SheetEntry> entries;
    for (const auto& r : rendered) entries.push_back({r.picture->name, r.surface});
    cairo_surface_t* contact = contactSheet(entries);
    std::string png = pngBytes(contact);
    cairo_surface_destroy(contact);
    return png;
}

// Starts from a clean tree so that pictures dropped from the catalogue do not linger.
bool writeOutputs(const std::string& outDir, const std::vector<Output>& outputs) {
    // Errors from the removal are not reported. The files at the top of the output folder are not
    // removed but overwritten.
    std::error_code ec;
    fs::remove_all(fs::path(outDir) / "client", ec);
    fs::remove_all(fs::path(outDir) / "server", ec);
    bool ok = true;
    // The write stands before the && so that one failed file does not keep the rest from being
    // written.
    for (const auto& o : outputs) ok = writeFile(outDir + "/" + o.path, o.bytes) && ok;
    return ok;
}

}  // namespace

int runGenerator(const GeneratorOptions& opt) {
    const std::optional<Catalogue> cat = loadCatalogue(opt);
    if (!cat) return 1;
    const RenderedPictures rendered(*cat);
    const Layout layout = layOut(rendered.all());
    std::vector<Output> outputs = encodePictures(layout);
    addParticlesAndSounds(outputs);
    copyTables(opt.masterDir, "server/dl", outputs);
    copyTables(opt.resourceDir, "client", outputs);
    // Must follow both the encoding and the copying of the master tables, because the manifest
    // covers those files under server/dl. A failure here ends the run before the old output tree
    // is touched.
    if (!addManifest(opt, outputs)) return 1;
    outputs.push_back({"sizes.csv", sizesTable(*cat)});
    outputs.push_back({"locations.csv", layout.locations});
    outputs.push_back({"contact-sheet.png", contactSheetPng(rendered.all())});
    const bool ok = writeOutputs(opt.outDir, outputs);
    std::printf("artgen: %zu pictures, %zu atlases, %zu files written to %s\n", cat->size(),
                layout.sheets.size(), outputs.size(), opt.outDir.c_str());
    // The summary above is printed even when a write failed; the exit code tells the two cases
    // apart.
    return ok ? 0 : 1;
}

}  // namespace artgen
