// layout_compile IN.json OUT.csb --res RESDIR
// Validates an editable layout against the built resources and writes it as compact JSON.
// Any problem fails the build, naming the file and the node.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "RequiredNodes.h"
#include "engine/layout/LayoutValidator.h"
#include "play/BubbleSceneNodes.h"

int main(int argc, char** argv) {
    std::string in, out, res;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--res" && i + 1 < argc) {
            res = argv[++i];
        } else if (in.empty()) {
            in = arg;
        } else if (out.empty()) {
            out = arg;
        } else {
            in.clear();
            break;
        }
    }
    if (in.empty() || out.empty() || res.empty()) {
        std::cerr << "usage: layout_compile IN.json OUT.csb --res RESDIR\n";
        return 2;
    }

    std::ifstream file(in, std::ios::binary);
    if (!file) {
        std::cerr << "layout_compile: cannot read " << in << "\n";
        return 1;
    }
    std::stringstream buffer;
    buffer << file.rdbuf();
    const std::string text = buffer.str();
    const std::string fileName = std::filesystem::path(in).filename().string();

    engine::LayoutValidator validator(res);
    auto errors = validator.validate(text, fileName);
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (errors.empty() && fileName == bubble_scene::kLayoutSource) {
        for (const auto& problem : required_nodes::checkBubbleScene(doc))
            errors.push_back(fileName + ": " + problem);
    }
    if (!errors.empty()) {
        for (const auto& error : errors) std::cerr << "layout_compile: " << error << "\n";
        return 1;
    }
    rapidjson::StringBuffer compact;
    rapidjson::Writer<rapidjson::StringBuffer> writer(compact);
    doc.Accept(writer);

    // Written beside the target and renamed, so a failed run never leaves a half file that
    // would look up to date to the next build.
    std::filesystem::path target(out);
    std::error_code error;
    if (target.has_parent_path())
        std::filesystem::create_directories(target.parent_path(), error);
    std::filesystem::path temp = target;
    temp += ".tmp";
    {
        std::ofstream o(temp, std::ios::binary | std::ios::trunc);
        o.write(compact.GetString(), static_cast<std::streamsize>(compact.GetSize()));
        if (!o) {
            std::cerr << "layout_compile: cannot write " << temp << "\n";
            return 1;
        }
    }
    std::filesystem::rename(temp, target, error);
    if (error) {
        std::cerr << "layout_compile: cannot write " << out << ": " << error.message() << "\n";
        return 1;
    }
    return 0;
}
