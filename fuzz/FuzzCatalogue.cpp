/*
 * Sets up, once per process, a scratch catalogue of three videos and the parsed table definition;
 * a setup step that fails aborts through FuzzCheck.
 */
#include "fuzz/FuzzCatalogue.h"

#include "core/VideoDatabase.h"
#include "fuzz/FuzzCheck.h"
#include "tests/support/Catalogue.h"

void OpenFuzzCatalogue() {
    static const CatalogueFixture catalogue;
    // Runs after the fixture above is constructed. The first and third titles differ only in case,
    // and both must be stored.
    static const bool stored = [] {
        for (const char* record : {"Title=^Casablanca^,Year=^1942^,Category=^Drama^,ListPrice=9.95",
                                   "Title=^Alien^,Year=^1979^,Rating=^R^,ListPrice=12.50",
                                   "Title=^casablanca^,Star1=^Bogart^,ListPrice=0"}) {
            FuzzCheck(!AddVideo(record).empty(), "a video of the fuzzing catalogue is stored");
        }
        return true;
    }();
    (void)stored;
}

const relbase::TableDef& VideoTableDef() {
    static const relbase::TableDef def = [] {
        std::string error;
        const auto catalog =
            relbase::ParseSchema(FileBytes(std::string(RV_DATA_DIR) + "/" + SchemaFileName), error);
        FuzzCheck(catalog && catalog->FindTable(VideoTableName) != nullptr,
                  "the shipped schema reads: " + error);
        // Returned by value, as the parsed catalog is destroyed when the lambda ends.
        return *catalog->FindTable(VideoTableName);
    }();
    return def;
}
