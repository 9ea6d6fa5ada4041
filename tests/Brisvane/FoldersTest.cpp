#include "Brisvane/Importer.h"

#include "ImporterTestSupport.h"
#include "support/ScopedCodePage.h"

#include <gtest/gtest.h>

#include <filesystem>

using Meteo::Import::GetMeteoFolder;
using Meteo::Import::GetSuiteFolder;
using Meteo::Import::TImporter;
using testing_support::Exists;
using testing_support::MakeDirs;
using testing_support::ReadFile;
using testing_support::ScopedEnv;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace
{

bool IsEmptyFolder(const std::string& path)
{
    return std::filesystem::is_empty(path);
}

TEST(SuiteFolder, TheJapaneseLanguageFileDecidesAtEveryCall)
{
    importer_test::TUserFolders folders;
    EXPECT_EQ(GetSuiteFolder(), folders.Documents() + "\\Tessivar ver. 4.3E");
    EXPECT_EQ(GetMeteoFolder(), folders.Documents() + "\\Tessivar ver. 4.3E\\Meteo\\");
    EXPECT_TRUE(std::filesystem::is_directory(folders.Documents() + "/Tessivar ver. 4.3E/Meteo"));

    MakeDirs(folders.Program() + "/Lang");
    WriteFile(folders.Program() + "/Lang/japanese.ini", "");
    EXPECT_EQ(GetSuiteFolder(), folders.Documents() + "\\Tessivar 4.3");
    EXPECT_EQ(GetMeteoFolder(), folders.Documents() + "\\Tessivar 4.3\\Meteo\\");
    EXPECT_TRUE(std::filesystem::is_directory(folders.Documents() + "/Tessivar 4.3/Meteo"));

    std::filesystem::remove(folders.Program() + "/Lang/japanese.ini");
    EXPECT_EQ(GetSuiteFolder(), folders.Documents() + "\\Tessivar ver. 4.3E");
}

TEST(SuiteFolder, TheWholeChainIsCreatedUnderADocumentsFolderThatIsMissing)
{
    importer_test::TUserFolders folders;
    const std::string documents = folders.Root() + "/elsewhere/deeper/Docs";
    ScopedEnv xdg("XDG_DOCUMENTS_DIR", documents);
    EXPECT_EQ(GetSuiteFolder(), documents + "\\Tessivar ver. 4.3E");
    EXPECT_FALSE(Exists(documents));
    EXPECT_EQ(GetMeteoFolder(), documents + "\\Tessivar ver. 4.3E\\Meteo\\");
    EXPECT_TRUE(std::filesystem::is_directory(documents + "/Tessivar ver. 4.3E/Meteo"));
}

TEST(SuiteFolder, AShiftJisDocumentsFolderKeepsItsTrailBytes)
{
    testing_support::ScopedCodePage cp932(TCodePage::Cp932);
    importer_test::TUserFolders folders;
    // 表計算 ("表" ends in the byte of "\").
    const std::string documents = folders.Root() + "/\xE8\xA1\xA8\xE8\xA8\x88\xE7\xAE\x97";
    MakeDirs(documents);
    ScopedEnv xdg("XDG_DOCUMENTS_DIR", documents);
    EXPECT_EQ(GetMeteoFolder(),
              folders.Root() + "/\x95\x5C\x8C\x76\x8E\x5A\\Tessivar ver. 4.3E\\Meteo\\");
    EXPECT_TRUE(std::filesystem::is_directory(documents + "/Tessivar ver. 4.3E/Meteo"));
}

// No documents folder: nothing at all, and nothing created in the current
// folder or at the root, whatever is asked.
class NoDocumentsFolder : public ::testing::Test
{
protected:
    importer_test::TUserFolders folders;
    ScopedEnv home{"HOME", nullptr};
    TempDir current;
    testing_support::ScopedCurrentDir inCurrent{current.Path()};
    importer_test::TFakeReaders readers;
    TImporter importer;
};

TEST_F(NoDocumentsFolder, NoFolderIsNamedOrCreated)
{
    EXPECT_EQ(GetSuiteFolder(), "");
    EXPECT_EQ(GetMeteoFolder(), "");

    WriteFile(folders.Program() + "/CountryList.dat", "FRANCE,33\r\n");
    EXPECT_TRUE(importer.LoadCountryList());
    EXPECT_EQ(importer.Countries, (Meteo::Import::TCountryMap{{"FRANCE", 33}}));

    importer.AddCountry("JAPAN");
    importer.SaveCountryList();
    EXPECT_EQ(ReadFile(folders.Program() + "/CountryList.dat"), "FRANCE,33\r\n");

    EXPECT_FALSE(importer.Import(1, "weather.dat"));
    EXPECT_EQ(readers.Log.Calls,
              (std::vector<std::string>{"Read", "Convert", "~record", "~format"}));

    EXPECT_TRUE(IsEmptyFolder(current.Path()));
    EXPECT_FALSE(Exists("/Tessivar ver. 4.3E"));
    EXPECT_FALSE(Exists("/Tessivar 4.3"));
    EXPECT_FALSE(Exists("/Meteo"));
}

TEST_F(NoDocumentsFolder, ADocumentsFolderThatCannotBeNamedInTheCodePageCountsAsNone)
{
    testing_support::ScopedCodePage cp932(TCodePage::Cp932);
    // "ŝ" has no Shift-JIS form.
    const std::string documents = folders.Root() + "/\xC5\x9D";
    MakeDirs(documents);
    ScopedEnv xdg("XDG_DOCUMENTS_DIR", documents);
    EXPECT_EQ(GetMeteoFolder(), "");
    importer.AddCountry("JAPAN");
    importer.SaveCountryList();
    EXPECT_TRUE(IsEmptyFolder(documents));
    EXPECT_TRUE(IsEmptyFolder(current.Path()));
}

} // namespace
