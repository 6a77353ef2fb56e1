// quadrop-publish: packs a resource tree into asset bundles and their manifest
// for a static web server. See ContentPublisher.h for the layout.
//
//   quadrop-publish --source assets --out site [--platform desktop] [--only InGame,Common]
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

#include "tools/quadrop-publish/ContentPublisher.h"

namespace {

// Returns the exit status for a bad command line, 2, which callers can tell from the 1 of a failed
// publish.
int Usage() {
    std::fprintf(stderr,
                 "usage: quadrop-publish --source <resource tree> --out <folder> [--platform desktop] "
                 "[--only Folder1,Folder2]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    publish::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Each option takes a value, so a last argument standing alone is a usage error, whatever
        // it says.
        if (i + 1 >= argc) return Usage();
        const std::string value = argv[++i];
        if (arg == "--source") {
            options.source = value;
        } else if (arg == "--out") {
            options.out = value;
        } else if (arg == "--platform") {
            options.platform = value;
        } else if (arg == "--only") {
            // Empty items are dropped and the set merges repeats: "InGame,,InGame" selects one
            // folder. A second --only adds to the first.
            std::stringstream list(value);
            for (std::string item; std::getline(list, item, ',');)
                if (!item.empty()) options.only.insert(item);
        } else {
            return Usage();
        }
    }
    if (options.source.empty() || options.out.empty()) return Usage();
    std::string error;
    const auto published = publish::Publish(options, error);
    // The error text decides, not the list: a tree without files to pack gives an empty list and
    // still succeeds.
    if (!error.empty()) {
        std::fprintf(stderr, "quadrop-publish: %s\n", error.c_str());
        return 1;
    }
    for (const publish::Published& bundle : published)
        std::printf("%s %s %zu\n", bundle.name.c_str(), bundle.hash.c_str(), bundle.bytes);
    // The platform appears twice because the manifest bundle carries its folder's name, as in
    // site/desktop/desktop.
    std::printf("manifest %s/%s/%s\n", options.out.c_str(), options.platform.c_str(),
                options.platform.c_str());
    return 0;
}
