#include "support/TestSupport.h"

#include "platform/InstallSettings.h"
#include "shell/Schema.h"
#include "shell/dbAccess.h"

#include <QDir>

namespace kavro::test {

TempDatabase::TempDatabase()
{
    InstallSettings s;
    s.setDatabasePassword(TestKey());
    s.save(dir_.path());
    db_.open(path(), TestKey(), true);
    CreateSchema(db_);
}

QString TempDatabase::path() const
{
    return QDir(dir_.path()).filePath(DatabaseFileName());
}

}  // namespace kavro::test
