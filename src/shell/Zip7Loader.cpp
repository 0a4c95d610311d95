#include "shell/Zip7Loader.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <utility>
#include <vector>

namespace kavro {

QString PrefectureName(int number)
{
    static const char16_t* const names[] = {
        u"北海道", u"青森県", u"岩手県", u"宮城県", u"秋田県", u"山形県", u"福島県", u"茨城県", u"栃木県",
        u"群馬県", u"埼玉県", u"千葉県", u"東京都", u"神奈川県", u"新潟県", u"富山県", u"石川県", u"福井県",
        u"山梨県", u"長野県", u"岐阜県", u"静岡県", u"愛知県", u"三重県", u"滋賀県", u"京都府", u"大阪府",
        u"兵庫県", u"奈良県", u"和歌山県", u"鳥取県", u"島根県", u"岡山県", u"広島県", u"山口県", u"徳島県",
        u"香川県", u"愛媛県", u"高知県", u"福岡県", u"佐賀県", u"長崎県", u"熊本県", u"大分県", u"宮崎県",
        u"鹿児島県", u"沖縄県"};
    if (number < 1 || number > 47) return {};
    return QString::fromUtf16(names[number - 1]);
}

Zip7LoadResult LoadZip7(Database& db, const QString& folder)
{
    QDir dir(folder);
    if (dir.exists(QStringLiteral("zipdata"))) dir.cd(QStringLiteral("zipdata"));
    const QStringList files = dir.entryList({QStringLiteral("zip-*.js")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) return {-1, QStringLiteral("郵便番号データ (zip-*.js) が %1 にありません。").arg(dir.path())};

    std::vector<std::pair<qint64, QString>> rows;
    for (const QString& name : files) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) return {-1, QStringLiteral("%1 が読めません。").arg(f.fileName())};
        const QByteArray raw = f.readAll();
        // The JSON object sits inside the JSONP call zipdata( ... );
        const qsizetype open = raw.indexOf('{'), close = raw.lastIndexOf('}');
        QJsonParseError err{};
        const QJsonDocument doc =
            open < 0 || close < open ? QJsonDocument() : QJsonDocument::fromJson(raw.mid(open, close - open + 1), &err);
        if (!doc.isObject()) return {-1, QStringLiteral("%1 の形式が違います。").arg(f.fileName())};
        const QJsonObject obj = doc.object();
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool ok = false;
            const qint64 code = it.key().toLongLong(&ok);
            const QJsonArray a = it.value().toArray();
            if (!ok || it.key().size() != 7 || a.isEmpty()) continue;
            QString addr = PrefectureName(a.at(0).toInt());
            for (qsizetype i = 1; i < a.size(); ++i) addr += a.at(i).toString();
            rows.emplace_back(code, addr);
        }
    }
    if (rows.empty()) return {-1, QStringLiteral("郵便番号データが空です。")};

    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM Zip7"));
    Statement ins = db.prepare(QStringLiteral("INSERT OR REPLACE INTO Zip7 (Code, Addr) VALUES (?, ?)"));
    for (const auto& [code, addr] : rows) {
        ins.bindAll({code, addr});
        ins.exec();
        ins.reset();
    }
    tx.commit();
    return {static_cast<int>(rows.size()), {}};
}

}  // namespace kavro
