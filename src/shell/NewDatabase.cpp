#include "shell/NewDatabase.h"

#include "platform/InstallSettings.h"
#include "platform/Text.h"
#include "shell/LoginPassword.h"
#include "shell/Schema.h"
#include "shell/SettingsRows.h"
#include "shell/dbAccess.h"

#include <QDir>
#include <QFileInfo>

namespace kavro {

NewDatabaseResult CreateNewDatabase(const QString& dir, const QString& loginPassword)
{
    const QString path = QDir(dir).filePath(DatabaseFileName());
    if (QFileInfo::exists(path))
        return {false, QStringLiteral("%1 already exists in %2").arg(DatabaseFileName(), dir)};
    InstallSettings settings;
    if (!settings.load(dir) || settings.databasePassword().isEmpty()) {
        settings.setDatabasePassword(InstallSettings::randomDatabaseKey());
        if (settings.databasePassword().isEmpty() || !settings.save(dir))
            return {false, QStringLiteral("cannot write %1").arg(InstallSettings::fileName())};
    }
    try {
        Database db;
        db.open(path, settings.databasePassword(), true);
        CreateSchema(db);
        Transaction t(db);
        const auto row = [&](SettingsTable table, int code, const QString& text) { WriteSettingRow(db, table, code, text); };
        constexpr auto zSysFunc = SettingsTable::zSysFunc;
        constexpr auto UserOP = SettingsTable::UserOP;
        row(zSysFunc, 1, QStringLiteral("31"));   // closing day proposed for a new customer
        row(zSysFunc, 2, QStringLiteral("0"));    // print directly
        row(zSysFunc, 3, QStringLiteral("0"));    // meter reading day proposed
        row(zSysFunc, 100, QStringLiteral("0"));  // invoices through the print engine
        // Trimmed as every other writer of the login row trims it.
        row(zSysFunc, 123, HashLoginPassword(TrimBlanks(loginPassword)));
        row(UserOP, 1, QStringLiteral("2"));      // western years
        row(UserOP, 2, QStringLiteral("0"));      // gas alarm lease fee
        row(UserOP, 3, QStringLiteral("0"));      // ACU lease fee
        // Receipt kinds; 2 is the kind of the receipts booked from direct debits.
        const char* const kinds[] = {"現金", "口座振替", "振込", "値引", "その他"};
        for (int i = 0; i < 5; ++i)
            db.exec(QStringLiteral("INSERT INTO NyukinKubun (Code, Namae) VALUES (?, ?)"),
                    {i + 1, QString::fromUtf8(kinds[i])});
        t.commit();
    } catch (const DbError& e) {
        return {false, e.message()};
    }
    return {true, {}};
}

}  // namespace kavro
