// The receiving side's check of a file, for the page: whether every packet
// arrived whole, in words.
#include "FileCheck.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

using emscripten::val;
using namespace kelmark;

namespace {

// { sound, directoryLayout, problems: [text, ...] }.
val CheckFile(const std::string& fileBytes) {
    const FileCheck check = CheckProjectFile(fileBytes);
    val result = val::object();
    result.set("sound", check.Sound());
    result.set("directoryLayout", check.directoryLayout);
    val problems = val::array();
    for (const std::string& problem : check.problems) {
        problems.call<void>("push", problem);
    }
    result.set("problems", problems);
    return result;
}

} // namespace

EMSCRIPTEN_BINDINGS(kelmark_core) {
    emscripten::function("checkFile", &CheckFile);
}
