// The finder alone: looks for copies of the collection in a home and its
// drives and prints each copy found with its titles, one a line.
//
//   korv_find_copies HOME [DRIVES_FOLDER...]
#include <iostream>

#include "core/finder/CopyFinder.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: korv_find_copies HOME [DRIVES_FOLDER...]\n";
        return 2;
    }
    korv::CopyFinder::Setting setting{.home = argv[1]};
    for (int i = 2; i < argc; ++i)
        setting.driveFolders.emplace_back(argv[i]);
    for (const korv::FoundCopy& copy : korv::CopyFinder(setting).find()) {
        std::cout << copy.root.string();
        for (const korv::Title* title : copy.titles)
            std::cout << '\t' << title->key;
        std::cout << '\n';
    }
    return 0;
}
