#pragma once
// The debit accounts of a billing month: the customers of one bank (or of
// the post office) whose balance due is above 0, grouped by their account
// (bank, branch, kind, and the number as the file writes it). The transfer
// files, both transfer statements and the booking of their results take
// the accounts from here, so they all share the one grouping.
#include "billing/DebitRecords.h"
#include "platform/Currency.h"
#include "platform/Database.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace kavro {

struct DebitMember {
    std::int32_t deal = 0;
    Currency balance;  // ZenkaiGaku + Gaku - NGaku, above 0
};

struct DebitAccount {
    // From the account's first customer (by area, delivery order, code).
    std::int32_t deal = 0;
    std::int64_t rte = 0, haisou = 0;
    Currency discGaku;
    QString kana;
    std::int64_t bnk = 0, stn = 0, kind = 0;
    QString koza;    // as stored for the first customer
    Currency tGaku;  // the sum of the members' balances
    std::vector<DebitMember> members;  // in the same order, the first one first
};

// Ordered by the first customer's area, delivery order and code. Numbers
// that are one account in the file ("0000777", "777") are one account here;
// a number the file cannot hold stays an account of its own, for the
// writer to refuse under its customer.
std::vector<DebitAccount> SelectDebitAccounts(Database& db, DebitKind kind, std::int64_t bank, std::int32_t year,
                                              std::int32_t month);

// An amount in whole yen as the files carry it: rounded once, half away
// from zero (the rule of the displayed amounts).
std::int64_t FileYen(Currency amount);

// What the file debits: the first customer's fixed monthly debit when it
// is above 0 and not above tGaku, otherwise tGaku; in whole yen (FileYen).
// 0 leaves the account out.
std::int64_t DebitYen(const DebitAccount& a);

// The accounts the file holds a data record for (DebitYen above 0), in
// file order, each with its amount.
struct DebitRecordAccount {
    DebitAccount account;
    std::int64_t yen = 0;
};
std::vector<DebitRecordAccount> SelectDebitRecords(Database& db, DebitKind kind, std::int64_t bank, std::int32_t year,
                                                   std::int32_t month);

// Each member's part of the amount debited, in whole yen: the members in
// order, each up to its own balance (rounded as the amount is), the last
// one taking what remains, so the parts always add up to the amount.
// Members whose part is 0 are left out.
std::vector<DebitMember> DebitShares(const DebitAccount& a, std::int64_t yen);

// The data-record values of the account with the amount.
DebitLine LineOf(const DebitAccount& a, std::int64_t yen);

}  // namespace kavro
