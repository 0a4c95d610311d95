#pragma once
#include <QString>

namespace kavro {

// Leading and trailing half-width blanks removed, as the old Trim did; a
// full-width blank is text.
inline QString TrimBlanks(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ') ++b;
    while (e > b && s[e - 1] == u' ') --e;
    return s.mid(b, e - b);
}

}  // namespace kavro
