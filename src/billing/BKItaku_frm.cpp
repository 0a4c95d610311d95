#include "billing/BKItaku_frm.h"

#include "platform/Twips.h"
#include "shell/EntryKeys.h"
#include "shell/Focus.h"
#include "shell/FormParts.h"
#include "shell/KanaConvert.h"
#include "shell/TextBox.h"
#include "shell/dbAccess.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace kavro {

namespace {

struct Row {
    std::int64_t code;
    const char* caption;
    int maxBytes;
    bool halfKana;
    int widthTwips;
    bool cyan;
    const char* note;
};

// In the order of the frames' lines.
const Row kBankRows[] = {
    {4, "委託者コード", 10, false, 1600, true, nullptr}, {5, "委託者名", 40, true, 4400, true, nullptr},
    {6, "ファイル名", 40, false, 4400, true, nullptr},   {7, "銀行コード", 4, false, 700, true, nullptr},
    {8, "銀行名", 15, true, 2400, false, nullptr},       {9, "支店コード", 3, false, 600, true, nullptr},
    {10, "支店名", 15, true, 2400, false, nullptr},      {11, "種別", 1, false, 400, false, "普通=1  当座=2 "},
    {12, "口座番号", 7, false, 1200, false, nullptr},
};
const Row kPostRows[] = {
    {13, "委託者コード", 10, false, 1600, true, nullptr}, {14, "委託者名", 40, true, 4400, true, nullptr},
    {15, "ファイル名", 40, false, 4400, true, nullptr},   {16, "銀行コード", 4, false, 700, true, nullptr},
    {17, "銀行名", 15, true, 2400, false, nullptr},       {18, "支店コード", 3, false, 600, true, nullptr},
    {19, "支店名", 15, true, 2400, false, nullptr},       {21, "口座番号", 12, false, 1900, false, nullptr},
    {22, "再振替日", 2, false, 450, false, "日　　(　再振替の契約をしている場合  )"},
};

constexpr int kFrameTop = 180, kFrameHeight = 4800, kRowTop = 360, kRowStep = 480;
constexpr int kLabelLeft = 180, kBoxLeft = 1560;

}  // namespace

BKItaku_frm::BKItaku_frm(Database& db, QWidget* parent) : QWidget(parent), rules_(db)
{
    setObjectName(QStringLiteral("BKItaku_frm"));
    setWindowTitle(QStringLiteral("委託銀行"));
    setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 10));

    bank_ = new QGroupBox(QStringLiteral("銀行"), this);
    bank_->setObjectName(QStringLiteral("bank"));
    bank_->setGeometry(TwipsRect(240, kFrameTop, 6360, kFrameHeight));
    frame1_ = new QGroupBox(QStringLiteral("郵便局"), this);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    frame1_->setGeometry(TwipsRect(6840, kFrameTop, 6600, kFrameHeight));

    const auto place = [this](QGroupBox* frame, const Row* rows, int count) {
        for (int r = 0; r < count; ++r) {
            const Row& row = rows[r];
            const int top = kRowTop + r * kRowStep;
            Caption(frame, QString::fromUtf8(row.caption), kLabelLeft, top + 30, kBoxLeft - kLabelLeft - 60, 300);
            const int index = BKItakuRules::BoxOfCode(row.code);
            // The focus runs through the boxes by index, with the post office's
            // account number (17) before its re-transfer day (16).
            const int tab = index == 17 ? 16 : index == 16 ? 17 : index;
            auto* box = new TextBox(frame, tab, row.maxBytes);
            box->setObjectName(QStringLiteral("ebox_%1").arg(index));
            box->setGeometry(TwipsRect(kBoxLeft, top, row.widthTwips, 360));
            if (row.halfKana) SetHalfKanaInput(box);
            else SetImeOff(box);
            if (row.cyan) {
                QPalette p = box->palette();
                p.setColor(QPalette::Base, QColor(192, 255, 255));
                box->setPalette(p);
            }
            if (row.note) {
                auto* n = new QLabel(QString::fromUtf8(row.note), frame);
                n->adjustSize();
                n->move(Px(kBoxLeft + row.widthTwips + 120), Px(top + 30));
            }
            ebox_[index] = box;
        }
    };
    place(bank_, kBankRows, static_cast<int>(std::size(kBankRows)));
    place(frame1_, kPostRows, static_cast<int>(std::size(kPostRows)));

    btn_ = CommandButton(this, QStringLiteral("保存"), QStringLiteral("Btn"), 11940, kFrameTop + kFrameHeight + 180, 1500,
                         450, 18);
    setFixedSize(Px(13680), Px(kFrameTop + kFrameHeight + 180 + 450 + 240));

    keys_ = new EntryKeys(this);
    keys_->attachAll();
    connect(btn_, &QPushButton::clicked, this, &BKItaku_frm::Btn_Click);
}

BKItaku_frm::BKItaku_frm() : BKItaku_frm(MainDb()) {}

void BKItaku_frm::init()
{
    ClrScreen();
    LoadItaku();
    SelectText(ebox_[0]);
}

void BKItaku_frm::ClrScreen()
{
    ClearForm(this);
}

void BKItaku_frm::LoadItaku()
{
    rules_.LoadItaku();
    for (int i = 0; i < BKItakuRules::BoxCount; ++i) ebox_[i]->setText(rules_.box[i]);
}

void BKItaku_frm::Btn_Click()
{
    for (int i = 0; i < BKItakuRules::BoxCount; ++i) {
        ApplyInputConversion(ebox_[i]);
        rules_.box[i] = ebox_[i]->text();
    }
    rules_.Save();
}

}  // namespace kavro
