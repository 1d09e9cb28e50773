// Checks which parts of app/ include which. The layers run one way, from the features down
// to the engine: engine/ includes nothing of app/; core includes neither platform nor a
// feature; platform (above core) includes no feature; and a feature includes only the
// features its row of the direction table puts below it (directly or through other rows). The
// table itself must have no circle, and inside a feature no files include each other in a circle
// (a .h and its .cpp count as one). Two more rules of every
// source: a header declares its providers and leaves their definitions to its .cpp (a
// definition in a header is compiled again in every file that includes it), and no coroutine
// hands out a kept value with `co_return member_;` (QCoro moves it away). And text that picks
// left or right by direction says Qt::AlignAbsolute: the painter flips a plain one again in
// right-to-left, which put Arabic text on the wrong side. A style sheet reaches a scroll
// area's content through its viewport by name: "QScrollArea > QWidget > QWidget" also matches
// the scroll bars (in their containers), which then lose the app's look and show Qt's arrows.
// A feature reads replies through core's forms and keeps no namespace of reading forms of its
// own (one named like `vault_read`, `wallet_json` or `trade_reply`).
//
//   include_order <source root> <direction table>
//
// Table rows: "feature: lower1 lower2 ..."; "#" starts a comment. Exits 1 with one line per
// fault, 0 when the tree keeps the order.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Table = std::map<std::string, std::set<std::string>>;

std::optional<Table> readTable(const fs::path& file, std::vector<std::string>& faults) {
    std::ifstream in(file);
    if (!in) {
        faults.push_back("cannot read the direction table " + file.string());
        return std::nullopt;
    }
    Table table;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        const auto colon = line.find(':');
        std::istringstream head(line.substr(0, colon));
        std::string feature;
        head >> feature;
        if (colon == std::string::npos || feature.empty()) {
            faults.push_back(file.string() + ":" + std::to_string(number) + ": expected \"feature: lower ...\"");
            continue;
        }
        if (table.count(feature)) faults.push_back(file.string() + ":" + std::to_string(number) + ": " + feature + " has two rows");
        std::set<std::string>& lower = table[feature];
        std::istringstream rest(line.substr(colon + 1));
        for (std::string f; rest >> f;) lower.insert(f);
    }
    return table;
}

// Every circle of the table, each once, as "a -> b -> a".
std::vector<std::string> circlesOf(const Table& table) {
    std::vector<std::string> found;
    std::map<std::string, int> state;  // 0 unseen, 1 on the path, 2 done
    std::vector<std::string> path;
    std::function<void(const std::string&)> visit = [&](const std::string& f) {
        state[f] = 1;
        path.push_back(f);
        const auto row = table.find(f);
        if (row != table.end()) {
            for (const std::string& next : row->second) {
                if (state[next] == 1) {
                    std::string circle;
                    for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it) circle += *it + " -> ";
                    found.push_back(circle + next);
                } else if (state[next] == 0) {
                    visit(next);
                }
            }
        }
        path.pop_back();
        state[f] = 2;
    };
    for (const auto& [f, lower] : table)
        if (state[f] == 0) visit(f);
    return found;
}

// The circles of includes inside each feature: a .h and its .cpp are one unit (a screen's
// header and its source), and unit A includes unit B when either file of A includes a file
// of B. A widget that needs its screen gets a small interface or a signal instead.
std::vector<std::string> featureCircles(const fs::path& root, const std::vector<fs::path>& files) {
    const std::regex include(R"re(^\s*#\s*include\s*"(app/features/([A-Za-z0-9_]+)/[^"]+)\.(h|cpp)")re");
    Table units;
    for (const fs::path& file : files) {
        const fs::path rel = fs::relative(file, root);
        auto part = rel.begin();
        if (part == rel.end() || ++part == rel.end() || part->string() != "features" || ++part == rel.end()) continue;
        const std::string feature = part->string();
        std::string unit = rel.generic_string();
        unit.erase(unit.size() - file.extension().string().size());
        std::set<std::string>& to = units[unit];
        std::ifstream in(file);
        std::string line;
        std::smatch m;
        while (std::getline(in, line))
            if (std::regex_search(line, m, include) && m[2] == feature && m[1] != unit) to.insert(m[1]);
    }
    std::vector<std::string> found;
    for (const std::string& c : circlesOf(units)) found.push_back("circle of includes inside a feature: " + c);
    return found;
}

std::set<std::string> below(const Table& table, const std::string& feature) {
    std::set<std::string> seen;
    std::vector<std::string> stack{feature};
    while (!stack.empty()) {
        const std::string f = stack.back();
        stack.pop_back();
        const auto row = table.find(f);
        if (row == table.end()) continue;
        for (const std::string& next : row->second)
            if (seen.insert(next).second) stack.push_back(next);
    }
    return seen;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: include_order <source root> <direction table>\n";
        return 2;
    }
    const fs::path root = argv[1];
    std::vector<std::string> faults;
    const std::optional<Table> table = readTable(argv[2], faults);
    if (!table) {
        for (const std::string& f : faults) std::cout << f << '\n';
        return 1;
    }

    const fs::path features = root / "app" / "features";
    std::set<std::string> present;
    if (fs::is_directory(features))
        for (const auto& e : fs::directory_iterator(features))
            if (e.is_directory()) present.insert(e.path().filename().string());
    for (const std::string& f : present)
        if (!table->count(f)) faults.push_back("feature " + f + " has no row in the direction table");
    for (const auto& [f, lower] : *table) {
        if (!present.count(f)) faults.push_back("the direction table names " + f + ", which is not a feature");
        for (const std::string& l : lower)
            if (!table->count(l)) faults.push_back("the row of " + f + " names " + l + ", which has no row");
    }
    for (const std::string& c : circlesOf(*table)) faults.push_back("circle in the direction table: " + c);

    std::map<std::string, std::set<std::string>> allowed;
    for (const auto& [f, lower] : *table) allowed[f] = below(*table, f);

    const std::regex include(R"(^\s*#\s*include\s*"app/features/([A-Za-z0-9_]+)/)");
    const std::regex platformInclude(R"(^\s*#\s*include\s*"app/platform/)");
    const std::regex appInclude(R"(^\s*#\s*include\s*"app/)");
    const std::regex providerDefinition(R"(^\s*inline\s+const\s+di::\w+<)");
    const std::regex keptReturn(R"(\bco_return\s+\*?[a-z]\w*_\s*;)");
    const std::regex sidePick(R"(\?\s*Qt::Align(Left|Right)\s*:\s*Qt::Align(Left|Right)\b)");
    const std::regex scrollBarSheet(R"(QScrollArea\s*>\s*QWidget\s*>\s*QWidget)");
    const std::regex readingNamespace(R"(^\s*namespace\s+(\w+(?:_read|_json|_reply))\s*\{)");
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(root / "app")) {
        if (!e.is_regular_file()) continue;
        const std::string ext = e.path().extension().string();
        if (ext == ".h" || ext == ".cpp") files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const fs::path rel = fs::relative(file, root);
        auto part = rel.begin();
        ++part;  // "app"
        if (part == rel.end()) continue;
        const std::string layer = part->string();
        std::string from;
        bool layered = true;
        if (layer == "features") {
            ++part;
            if (part == rel.end()) continue;
            from = part->string();
        } else if (layer != "core" && layer != "platform") {
            layered = false;  // the composition root lists every feature
        }
        const bool header = file.extension() == ".h";
        std::ifstream in(file);
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            const std::string at = rel.generic_string() + ":" + std::to_string(number) + ": ";
            if (header && std::regex_search(line, providerDefinition))
                faults.push_back(at + "defines a provider in a header; declare it extern there and define it in the .cpp");
            if (std::regex_search(line, keptReturn))
                faults.push_back(at + "hands out a kept value with co_return, which moves it away; return std::as_const of it");
            if (std::regex_search(line, sidePick) && line.find("AlignAbsolute") == std::string::npos)
                faults.push_back(at + "picks left or right by direction without Qt::AlignAbsolute, so a right-to-left painter flips it back");
            if (std::regex_search(line, scrollBarSheet))
                faults.push_back(at + "styles every grandchild of a scroll area, its scroll bars too; name the viewport (QWidget#qt_scrollarea_viewport)");
            if (std::smatch n; layer == "features" && std::regex_search(line, n, readingNamespace))
                faults.push_back(at + "keeps a namespace of reading forms (" + n[1].str() +
                                 "); read replies through core's forms, adding one core lacks there");
            if (layer == "core" && std::regex_search(line, platformInclude))
                faults.push_back(at + "core includes platform, which sits above it; give core an interface that the platform module fills");
            std::smatch m;
            if (!layered || !std::regex_search(line, m, include)) continue;
            const std::string to = m[1];
            const std::string& where = at;
            if (from.empty()) {
                faults.push_back(where + layer + " includes the feature " + to);
            } else if (to != from && !allowed[from].count(to)) {
                faults.push_back(where + from + " includes " + to + ", which its row does not put below it");
            }
        }
    }

    // The engine sits under the whole application.
    if (fs::is_directory(root / "engine")) {
        std::vector<fs::path> engineFiles;
        for (const auto& e : fs::recursive_directory_iterator(root / "engine"))
            if (e.is_regular_file() && (e.path().extension() == ".h" || e.path().extension() == ".cpp")) engineFiles.push_back(e.path());
        std::sort(engineFiles.begin(), engineFiles.end());
        for (const fs::path& file : engineFiles) {
            std::ifstream in(file);
            std::string line;
            int number = 0;
            while (std::getline(in, line)) {
                ++number;
                if (std::regex_search(line, appInclude))
                    faults.push_back(fs::relative(file, root).generic_string() + ":" + std::to_string(number) +
                                     ": the engine includes the application, which sits above it");
            }
        }
    }

    for (std::string& c : featureCircles(root, files)) faults.push_back(std::move(c));

    for (const std::string& f : faults) std::cout << f << '\n';
    return faults.empty() ? 0 : 1;
}
