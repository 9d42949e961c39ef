// Writing meshes to an SKP file through the staged 3DM file and the converter.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "corvash_key.h"
#include "oracle_3dm.h"
#include "pelorin_test_support.h"
#include "test_names.h"

using namespace pelorintest;

namespace {

const char kKey[] = "TESTKEYA";

std::vector<std::string> RecordedArguments() {
  std::vector<std::string> lines;
  std::string text = ReadFile(TempDir() + "/corvash-command.txt");
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// A little-endian 32-bit field of the converter's SKP container.
unsigned Le32(const std::string& bytes, size_t at) {
  unsigned value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

class PelorinWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RemoveFile(StagedPath());
    RemoveFile(record_);
    RemoveFile(output_);
  }
  void TearDown() override { InstallConverter(""); }

  // Installs a converter or skips the test when it is not built.
  void Use(const std::string& program) {
    if (!InstallConverter(program)) GTEST_SKIP() << program << " is not in " << ProgramsDir();
  }

  ScopedEnv key_{"TVR_CORVASH_KEY", kKey};
  std::string record_ = TempDir() + "/corvash-command.txt";
  std::string output_ = TempDir() + "/model.skp";
};

TEST_F(PelorinWriteTest, RealConverterWritesTheSkpFileAndRemovesTheStagedFile) {
  Use("Corvash.exe");
  ASSERT_EQ(1, TVRPelorin::MeshToSKP(QuadAndTriangle(), Text(output_), 8, 0)) << Utf8(TVRPelorin::GetError());
  EXPECT_FALSE(Exists(StagedPath()));
  std::string skp = ReadFile(output_);
  ASSERT_GE(skp.size(), 32u);
  EXPECT_EQ(8u, Le32(skp, 12));  // the SKP version
  EXPECT_EQ(2u, Le32(skp, 20));  // the objects

  // The one-mesh form writes through the list form, over the earlier file.
  ASSERT_EQ(1, TVRPelorin::MeshToSKP(QuadMesh(), Text(output_), 3, 0)) << Utf8(TVRPelorin::GetError());
  EXPECT_FALSE(Exists(StagedPath()));
  skp = ReadFile(output_);
  ASSERT_GE(skp.size(), 32u);
  EXPECT_EQ(3u, Le32(skp, 12));
  EXPECT_EQ(1u, Le32(skp, 20));
}

TEST_F(PelorinWriteTest, MissingConverterFailsAfterRemovingTheOldOutput) {
  InstallConverter("");
  std::string emptyBin = TempDir() + "/empty-bin";
  mkdir(emptyBin.c_str(), 0755);
  ScopedEnv path("PATH", emptyBin.c_str());
  WriteFile(output_, "old SKP file");

  EXPECT_EQ(0, TVRPelorin::MeshToSKP(QuadAndTriangle(), Text(output_), 8, 0));
  EXPECT_EQ("Unable to create process", Utf8(TVRPelorin::GetError()));
  EXPECT_FALSE(Exists(output_));
  EXPECT_TRUE(Exists(StagedPath()));
}

TEST_F(PelorinWriteTest, NoOutputFailsAndKeepsTheStagedFile) {
  Use("fake_corvash_nothing");
  EXPECT_EQ(0, TVRPelorin::MeshToSKP(QuadAndTriangle(), Text(output_), 8, 0));
  EXPECT_EQ("Unable to create file " + output_, Utf8(TVRPelorin::GetError()));
  EXPECT_TRUE(Exists(StagedPath()));

  // An empty output path is passed on as it is.
  EXPECT_EQ(0, TVRPelorin::MeshToSKP(QuadAndTriangle(), Text(""), 8, 0));
  EXPECT_EQ("Unable to create file ", Utf8(TVRPelorin::GetError()));

  // A folder standing at the output path is no written file.
  ASSERT_EQ(0, ::mkdir(output_.c_str(), 0777));
  EXPECT_EQ(0, TVRPelorin::MeshToSKP(QuadAndTriangle(), Text(output_), 8, 0));
  EXPECT_EQ("Unable to create file " + output_, Utf8(TVRPelorin::GetError()));
  ::rmdir(output_.c_str());
}

TEST_F(PelorinWriteTest, OutputCountsWhateverTheExitCodeAndKeepsTheLastFailure) {
  TVRPelorin::SetError(_T("Unable to create file %s"), _T("earlier.skp"));
  Use("fake_corvash_fail");
  EXPECT_EQ(1, TVRPelorin::MeshToSKP(QuadAndTriangle(), Text(output_), 8, 0));
  EXPECT_TRUE(Exists(output_));
  EXPECT_FALSE(Exists(StagedPath()));
  EXPECT_EQ("Unable to create file earlier.skp", Utf8(TVRPelorin::GetError()));
}

struct ParameterCase {
  const char* name;
  int version, second;
  const char* parameters;
};

std::ostream& operator<<(std::ostream& os, const ParameterCase& c) { return os << c.parameters; }

class PelorinWriteParameters : public PelorinWriteTest, public ::testing::WithParamInterface<ParameterCase> {};

TEST_P(PelorinWriteParameters, CommandLineCarriesPathsTaskKeyAndParameters) {
  Use("fake_corvash_record");
  const ParameterCase& c = GetParam();
  ASSERT_EQ(1, TVRPelorin::MeshToSKP(QuadAndTriangle(), Text(output_), c.version, c.second));
  // The staged path is formed the Windows way: TEMP, a backslash, the name.
  const std::vector<std::string> expected = {"Corvash.exe", "/I" + TempDir() + "\\TVRTemp.3dm", "/O" + output_,
                                             "/TWriteSKPFile", std::string("/K") + kKey, c.parameters};
  std::vector<std::string> args = RecordedArguments();
  ASSERT_FALSE(args.empty());
  args[0] = args[0].substr(args[0].rfind('/') + 1);
  EXPECT_EQ(expected, args);
}

INSTANTIATE_TEST_SUITE_P(PelorinWriteTest, PelorinWriteParameters,
                         ::testing::Values(ParameterCase{"version 8", 8, 0, "/P8|0"},
                                           ParameterCase{"newest version", -1, 0, "/P-1|0"},
                                           ParameterCase{"version 2 second 17", 2, 17, "/P2|17"},
                                           ParameterCase{"version 3 second negative", 3, -5, "/P3|-5"}),
                         TVR_ROW_NAMES(name));

TEST_F(PelorinWriteTest, CallCorvashPassesAnyTaskAndLeavesOutEmptyParameters) {
  Use("fake_corvash_record");
  std::string input = TempDir() + "/some input.3dm";
  ASSERT_EQ(1, TVRPelorin::CallCorvash(Text(input), Text(output_), _T("ReadSKPFile"), _T("")));
  std::vector<std::string> args = RecordedArguments();
  ASSERT_EQ(5u, args.size());
  EXPECT_EQ("/I" + input, args[1]);
  EXPECT_EQ("/TReadSKPFile", args[3]);
  EXPECT_EQ(std::string("/K") + kKey, args[4]);
}

TEST_F(PelorinWriteTest, AccessKeyDefaultsToTheConverterConstant) {
  Use("fake_corvash_record");
  ScopedEnv noKey("TVR_CORVASH_KEY", nullptr);
  ASSERT_EQ(1, TVRPelorin::CallCorvash(Text(StagedPath()), Text(output_), _T("WriteSKPFile"), _T("8|0")));
  std::vector<std::string> args = RecordedArguments();
  ASSERT_EQ(6u, args.size());
  EXPECT_EQ(std::string("/K") + CORVASH_DEFAULT_KEY, args[4]);
}

// Without a TEMP folder nothing is staged anywhere, not even in a "(null)"
// folder of the current directory, which an unset value formats to.
TEST_F(PelorinWriteTest, StagingFailureLeavesTheOutputUntouched) {
  Use("fake_corvash_record");
  const std::string scratch = TempDir() + "/staging-cwd";
  const std::string nullFolder = scratch + "/(null)";
  ::mkdir(scratch.c_str(), 0777);
  ::mkdir(nullFolder.c_str(), 0777);
  char cwd[4096];
  ASSERT_NE(nullptr, ::getcwd(cwd, sizeof cwd));
  ASSERT_EQ(0, ::chdir(scratch.c_str()));

  const char* temps[] = {"/nonexistent-folder/for-staging", nullptr, ""};
  for (const char* temp : temps) {
    SCOPED_TRACE(temp ? "TEMP=\"" + std::string(temp) + "\"" : std::string("TEMP unset"));
    WriteFile(output_, "old SKP file");
    ScopedEnv env("TEMP", temp);
    EXPECT_EQ(0, TVRPelorin::MeshToSKP(QuadAndTriangle(), Text(output_), 8, 0));
    EXPECT_EQ("Unable to write SKP file", Utf8(TVRPelorin::GetError()));
    EXPECT_EQ("old SKP file", ReadFile(output_));
    EXPECT_FALSE(Exists(record_));
    EXPECT_FALSE(Exists(nullFolder + "/TVRTemp.3dm"));
  }

  ASSERT_EQ(0, ::chdir(cwd));
  RemoveFile(nullFolder + "/TVRTemp.3dm");
  ::rmdir(nullFolder.c_str());
  ::rmdir(scratch.c_str());
}

// An old output file that cannot be deleted would pass for the converter's
// work. The read-only attribute holds for every user, as on Windows.
TEST_F(PelorinWriteTest, OldOutputThatCannotBeDeletedFailsBeforeTheConverterRuns) {
  Use("fake_corvash_record");
  WriteFile(output_, "old SKP file");
  ASSERT_EQ(0, ::chmod(output_.c_str(), 0444));
  EXPECT_EQ(0, TVRPelorin::MeshToSKP(QuadAndTriangle(), Text(output_), 8, 0));
  EXPECT_EQ("Unable to create file " + output_, Utf8(TVRPelorin::GetError()));
  EXPECT_EQ("old SKP file", ReadFile(output_));
  EXPECT_FALSE(Exists(record_));
  ::chmod(output_.c_str(), 0644);
}

// The same in a folder the user may not write, where the old file cannot be
// deleted either. Root may write any folder, so when the tests run as root
// a child process gives it up and writes as an ordinary user.
TEST_F(PelorinWriteTest, OldOutputInAFolderTheUserMayNotWriteFailsBeforeTheConverterRuns) {
  Use("fake_corvash_record");
  const std::string locked = tvrtest::ScratchFolder("locked");
  const std::string staging = tvrtest::ScratchFolder("staging");
  ASSERT_NE("", locked);
  ASSERT_NE("", staging);
  const std::string old = locked + "/model.skp";
  WriteFile(old, "old SKP file");
  ASSERT_EQ(0, ::chmod(locked.c_str(), 0555));
  ASSERT_EQ(0, ::chmod(staging.c_str(), 0777));

  const pid_t child = ::fork();
  ASSERT_NE(-1, child);
  if (child == 0) {
    const uid_t nobody = 65534;
    if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) ::_exit(3);
    ::setenv("TEMP", staging.c_str(), 1);
    const int written = TVRPelorin::MeshToSKP(QuadAndTriangle(), Text(old), 8, 0);
    const std::string reason = Utf8(TVRPelorin::GetError());
    std::fprintf(stderr, "MeshToSKP gave %d: %s\n", written, reason.c_str());
    ::_exit(written != 0 ? 1 : reason == "Unable to create file " + old ? 0 : 2);
  }
  int status = 0;
  ASSERT_EQ(child, ::waitpid(child, &status, 0));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "exit " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1)
      << " (1: success reported, 2: another reason, 3: could not give up root)";
  EXPECT_EQ("old SKP file", ReadFile(old));
  EXPECT_FALSE(Exists(staging + "/corvash-command.txt")) << "the converter ran";

  ::chmod(locked.c_str(), 0755);
  RemoveFile(old);
  RemoveFile(staging + "/TVRTemp.3dm");
  ::rmdir(locked.c_str());
  ::rmdir(staging.c_str());
}

// Backslashes before a closing quote are doubled, by the Windows argument
// rules, so the converter receives each path exactly and the switches after
// it stay switches.
TEST_F(PelorinWriteTest, PathsEndingInBackslashesReachTheConverterExactly) {
  Use("fake_corvash_record");
  struct Case {
    std::string input, output;
  };
  const Case cases[] = {
      {StagedPath(), TempDir() + "\\out\\"},
      {StagedPath(), TempDir() + "\\out\\\\"},
      {TempDir() + "\\in\\", output_},
      {TempDir() + "\\a\\\\b.3dm", TempDir() + "\\x\\\\y\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input + " -> " + c.output);
    RemoveFile(record_);
    TVRPelorin::CallCorvash(Text(c.input), Text(c.output), _T("WriteSKPFile"), _T("8|0"));
    std::vector<std::string> args = RecordedArguments();
    ASSERT_EQ(6u, args.size());
    EXPECT_EQ("/I" + c.input, args[1]);
    EXPECT_EQ("/O" + c.output, args[2]);
    EXPECT_EQ("/TWriteSKPFile", args[3]);
    EXPECT_EQ(std::string("/K") + kKey, args[4]);
    EXPECT_EQ("/P8|0", args[5]);
  }
}

// Only letters and digits go on the command line as the key: anything else
// could add switches of its own. The refusal does not show the key.
TEST_F(PelorinWriteTest, AccessKeyOtherThanLettersAndDigitsIsRefused) {
  Use("fake_corvash_record");
  const char* refused[] = {"TEST KEY", "KEY /Ox.skp", "KEY\"A", "KEY-1", "KEY\\", "K\xc3\x84Y"};
  for (const char* key : refused) {
    SCOPED_TRACE(key);
    ScopedEnv env("TVR_CORVASH_KEY", key);
    WriteFile(output_, "old SKP file");
    EXPECT_EQ(0, TVRPelorin::CallCorvash(Text(StagedPath()), Text(output_), _T("WriteSKPFile"), _T("8|0")));
    EXPECT_EQ("Unable to create process", Utf8(TVRPelorin::GetError()));
    EXPECT_EQ("old SKP file", ReadFile(output_));
    EXPECT_FALSE(Exists(record_));
  }

  ScopedEnv env("TVR_CORVASH_KEY", "Key2026");
  ASSERT_EQ(1, TVRPelorin::CallCorvash(Text(StagedPath()), Text(output_), _T("WriteSKPFile"), _T("8|0")));
  std::vector<std::string> args = RecordedArguments();
  ASSERT_EQ(6u, args.size());
  EXPECT_EQ("/KKey2026", args[4]);
}

TEST_F(PelorinWriteTest, PathWithADoubleQuoteIsRefusedBeforeAnythingHappens) {
  Use("fake_corvash_record");
  std::string quoted = TempDir() + "/a\" -x.skp";
  struct Case {
    std::string input, output;
  };
  const Case cases[] = {{StagedPath(), quoted}, {quoted, output_}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input + " -> " + c.output);
    WriteFile(c.output, "old SKP file");
    EXPECT_EQ(0, TVRPelorin::CallCorvash(Text(c.input), Text(c.output), _T("WriteSKPFile"), _T("8|0")));
    EXPECT_EQ("Unable to create process", Utf8(TVRPelorin::GetError()));
    EXPECT_EQ("old SKP file", ReadFile(c.output));
    EXPECT_FALSE(Exists(record_));
  }
  RemoveFile(quoted);
}

TEST_F(PelorinWriteTest, CommandLineMustFitItsBuffer) {
  Use("fake_corvash_record");
  std::string input = StagedPath();
  // Everything but the parameters, then " /P" and the parameters.
  size_t fixed = std::string("Corvash.exe /I\"" + input + "\" /O\"" + output_ + "\" /TWriteSKPFile /K").size() +
                 std::string(kKey).size() + 3;
  ASSERT_LT(fixed, 1000u);
  std::string fits(1023 - fixed, '9');
  std::string tooLong(1024 - fixed, '9');

  WriteFile(output_, "old SKP file");
  EXPECT_EQ(0, TVRPelorin::CallCorvash(Text(input), Text(output_), _T("WriteSKPFile"), Text(tooLong)));
  EXPECT_EQ("Unable to create process", Utf8(TVRPelorin::GetError()));
  EXPECT_EQ("old SKP file", ReadFile(output_));
  EXPECT_FALSE(Exists(record_));

  ASSERT_EQ(1, TVRPelorin::CallCorvash(Text(input), Text(output_), _T("WriteSKPFile"), Text(fits)))
      << Utf8(TVRPelorin::GetError());
  std::vector<std::string> args = RecordedArguments();
  ASSERT_EQ(6u, args.size());
  EXPECT_EQ("/P" + fits, args[5]);
}

// The staged file read by openNURBS itself holds the meshes as they were given.
TEST_F(PelorinWriteTest, StagedFileReadsBackInOpenNurbs) {
  REQUIRE_ORACLE();
  Use("fake_corvash_nothing");
  ASSERT_EQ(0, TVRPelorin::MeshToSKP(QuadAndTriangle(), Text(output_), 8, 0));
  ASSERT_TRUE(Exists(StagedPath()));

  auto objects = [&](const std::string& file) {
    std::string json = TempDir() + "/oracle.json";
    std::string command = "node '" + oracle::Dir() + "/read3dm.mjs' '" + file + "' --no-ids > '" + json + "'";
    EXPECT_EQ(0, std::system(command.c_str())) << command;
    std::string text = ReadFile(json);
    size_t at = text.find("\"objects\"");
    return at == std::string::npos ? std::string() : text.substr(at);
  };
  std::string reference = tvrtest::SharedPath("testdata/3dm/minimal-v4-two-meshes.3dm");
  std::string expected = objects(reference);
  ASSERT_NE("", expected);
  EXPECT_EQ(expected, objects(StagedPath()));
}

}  // namespace
