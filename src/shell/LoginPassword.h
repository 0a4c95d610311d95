#pragma once
// The login password (settings row zSysFunc 123) is kept as a salted,
// slow hash, never in clear.
#include <QString>

namespace kavro {

// The stored form of a password: "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>".
// An empty password is stored as the empty text (one blank in the row).
QString HashLoginPassword(const QString& password);

// True when the typed answer opens the login. The stored text counts
// trimmed; the answer is compared exactly as typed. An empty stored
// password lets only the empty answer in. A stored text that is not a hash
// (a file from before hashing) is compared as clear text.
bool CheckLoginPassword(const QString& stored, const QString& answer);

}  // namespace kavro
