/*
 * Checks the private folder each user gets for run-time files. It lies in XDG_RUNTIME_DIR when
 * that names an existing absolute folder, otherwise in the temporary folder, and has mode 0700. An
 * entry of the same name that is not the user's own folder raises a SysError. The fixture points
 * TMPDIR to a folder of its own, so the tests work there.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/sys/SysError.h"
#include "platform/sys/UserFolder.h"
#include "platform/sys/tests/TemporaryEnvironment.h"

namespace {

// lstat looks at the entry itself, not at what a link points to. The mask drops the file type and
// keeps the permission, setuid, setgid and sticky bits; 0 means the entry could not be read.
mode_t modeOf(const QString& path) {
  struct stat st {};
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

// Gives the owner of the entry itself, even when it is a link.
uid_t ownerOf(const QString& path) {
  struct stat st {};
  ::lstat(QFile::encodeName(path).constData(), &st);
  return st.st_uid;
}

// tmp_ must stay declared before env_, whose initializer uses its path; members are destroyed in
// reverse, so the folder also outlives the environment.
class UserFolderTest : public ::testing::Test {
 protected:
  // For user id 1000 the name ends in "norvane-1000". It has no final slash, while UserFolder
  // returns one.
  QString expected() const { return tmp_.filePath(QStringLiteral("norvane-%1").arg(::geteuid())); }
  QTemporaryDir tmp_;
  plat::test::TemporaryEnvironment env_{{{"TMPDIR", tmp_.path()}, {"XDG_RUNTIME_DIR", QString()}}};
};

TEST_F(UserFolderTest, AFolderOfTheUsersOwnInTheTemporaryFolderWithMode0700) {
  const QString folder = plat::UserFolder();
  EXPECT_EQ(folder, expected() + '/');
  EXPECT_TRUE(QFileInfo(folder).isDir());
  EXPECT_EQ(modeOf(expected()), mode_t(0700));
  EXPECT_EQ(ownerOf(expected()), ::geteuid());
  EXPECT_EQ(plat::UserFolder(), folder);  // the same folder again
}

TEST_F(UserFolderTest, AModeThatWasWidenedIsNarrowedAgain) {
  ASSERT_TRUE(QDir().mkdir(expected()));
  // The mode given by mkdir depends on the umask, so chmod sets 0777 exactly. UserFolder must
  // narrow it, not refuse the folder.
  ASSERT_EQ(::chmod(QFile::encodeName(expected()).constData(), 0777), 0);
  EXPECT_EQ(plat::UserFolder(), expected() + '/');
  EXPECT_EQ(modeOf(expected()), mode_t(0700));
}

TEST_F(UserFolderTest, TheSessionsRuntimeFolderWhenThereIsOne) {
  QTemporaryDir runtime;
  // Inside the runtime folder the name is plain "norvane", without the user id.
  plat::test::TemporaryEnvironment env{{{"XDG_RUNTIME_DIR", runtime.path()}}};
  EXPECT_EQ(plat::UserFolder(), runtime.filePath(QStringLiteral("norvane")) + '/');
  EXPECT_EQ(modeOf(runtime.filePath(QStringLiteral("norvane"))), mode_t(0700));
  // A runtime folder that is not an absolute path, or does not exist: the temporary folder's.
  for (const QString& odd : {QStringLiteral("run/user"), tmp_.filePath(QStringLiteral("missing"))}) {
    // Lives for one pass of the loop, so each odd value is tried by itself.
    plat::test::TemporaryEnvironment other{{{"XDG_RUNTIME_DIR", odd}}};
    EXPECT_EQ(plat::UserFolder(), expected() + '/') << odd.toStdString();
  }
}

TEST_F(UserFolderTest, AnEntryThatIsNotTheUsersFolderIsRefused) {
  QTemporaryDir elsewhere;
  struct Case {
    // make puts the entry in place and returns false when this machine or user cannot do so; the
    // case is then skipped.
    const char* what;
    std::function<bool()> make;
  };
  const Case cases[] = {
      {"a link to a folder", [&] { return QFile::link(elsewhere.path(), expected()); }},
      {"a file", [&] {
         QFile f(expected());
         return f.open(QIODevice::WriteOnly);
       }},
      {"a folder of another user", [&] {
         if (::geteuid() != 0) return false;  // only root can give a folder away
         return QDir().mkdir(expected()) && ::chown(QFile::encodeName(expected()).constData(), 65534, 65534) == 0;
       }},
  };
  for (const Case& c : cases) {
    // Clears what the case before left: remove takes a file or link, rmdir an empty folder, and
    // the one that does not fit does nothing.
    QFile::remove(expected());
    QDir().rmdir(expected());
    if (!c.make()) continue;
    try {
      plat::UserFolder();
      // ADD_FAILURE records the error and goes on, so the remaining cases still run.
      ADD_FAILURE() << c.what << " was taken as the user's folder";
    } catch (const plat::SysError& e) {
      EXPECT_TRUE(e.message().contains(expected())) << e.message().toStdString();
    }
  }
  // Nothing was put into the folder that was linked to.
  EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
}

}  // namespace
