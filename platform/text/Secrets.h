// The masking of credentials in every text the program writes out: saved files and log lines alike.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace kiv::platform {

// The text with every credential turned into asterisks of its length: the value under a field name that
// holds a credential (a password, secret, token, API key, cookie, the services' own key names) in each form a
// field takes (an element's text, CDATA or children, the same escaped, an attribute, a JSON string or number, a
// quoted dict member, a form part, a header line, a form or query field), a "Bearer"/"Basic" credential, a
// URL's user-info, and every value of `known`. A document's public key (44 or 50 digits) under a key's name
// stays, as does a value that merely equals a secret, so a saved signed document is what was signed.
[[nodiscard]] QString withoutSecrets(const QString& text, const QStringList& known = {});
// The same, the field names looked for only when `byName` (what mayNameSecret answered).
[[nodiscard]] QString withoutSecrets(const QString& text, bool byName, const QStringList& known = {});

// Whether the text may hold a field name above: no lets it go without a search by name. One pass.
[[nodiscard]] bool mayNameSecret(QStringView text);
// The same over a text holding, in their order, texts `clean` found without a name (a batch and the RPS
// saved before it), passing over them; `found` tells whether any was.
[[nodiscard]] bool mayNameSecret(QStringView text, const std::vector<QString>& clean, bool& found);
// What of a text found without a name a batch would hold: past its declaration and opening tag; "" when its
// edges are name characters.
[[nodiscard]] QString cleanPart(const QString& text);

// The text of every element whose local name matches `names` (an alternation), also escaped, masked.
[[nodiscard]] QString maskElements(const QString& text, const QString& names);

} // namespace kiv::platform
