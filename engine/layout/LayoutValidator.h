#pragma once

#include <set>
#include <string>
#include <vector>

#include <rapidjson/document.h>

namespace engine {

// Checks an editable layout against the resources it will be shown with. The build runs it
// (tools/layout_compile) so that a typo in a frame or font name fails the build instead of
// drawing nothing at run time. It depends only on RapidJSON, pugixml and the file system, so
// the tool can compile it without the rest of the engine.
class LayoutValidator {
public:
    // resDir: the built resource folder that sprite sheets, images and fonts are looked up in.
    explicit LayoutValidator(std::string resDir);

    // Every problem found, one message each, naming the file and the node; empty when valid.
    std::vector<std::string> validate(const std::string& text, const std::string& fileName);

private:
    void loadSheet(const std::string& sheet);
    void checkNode(const rapidjson::Value& node, const std::string& path, int depth);
    void checkWidgetImage(const rapidjson::Value& node, const char* key, const std::string& path);
    void checkTimeline(const rapidjson::Value& timeline, std::size_t index,
                       const rapidjson::Value& root);
    bool resourceExists(const std::string& relative) const;
    void fail(const std::string& where, const std::string& problem);

    std::string resDir_;
    std::string fileName_;
    std::set<std::string> frames_;
    std::vector<std::string> errors_;
};

}  // namespace engine
