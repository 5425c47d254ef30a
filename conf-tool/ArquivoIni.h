// "conf.ini" as the INI editor shows and writes it: the whole file as lines, with the value of every
// secret key (passwords, the consumer code, tokens) masked, so no secret is ever shown in clear. Saving
// puts back the stored value of a mask left as it was and keeps a newly typed secret in the protected form.
#pragma once

#include "platform/ini/LocalTextFile.h"

#include <QHash>
#include <QString>

namespace kiv::platform::crypto {
class SecretProtector;
}

namespace kiv::conf_tool {

// What the editor shows in place of a stored secret.
inline constexpr const char* kMascaraSegredo = "********";

// True for a key whose value is a secret ("SENHA", "SENHA_EXPORTACAO", "CSC", "TOKEN" ...).
[[nodiscard]] bool chaveSecreta(const QString& chave);

struct TextoIni {
    QString texto;                   // the lines as shown, secrets masked, joined by "\n"
    QHash<QString, QString> guardados; // "SECAO/CHAVE" (upper case) -> the value stored in the file
    platform::TextEncoding codificacao = platform::TextEncoding::Windows1252;
    QString quebra = QStringLiteral("\r\n");
    bool quebraFinal = true;
};

// The file's text for the editor. Throws IniError when it cannot be read.
[[nodiscard]] TextoIni leArquivoIni(const QString& caminho);
// Masks the secrets of a text already read.
[[nodiscard]] TextoIni mascaraSegredos(const QString& conteudo);
// The text to write for the editor's lines: a mask left alone is the stored value again; a password the
// programs read protected (the database's, the central's, the mail's, the service invoices', the consumer
// code) is kept protected under this installation's key, typed anew or found in clear.
[[nodiscard]] QString textoParaGravar(const QString& editado, const TextoIni& lido,
                                      const platform::crypto::SecretProtector& segredos);
// Writes the file over in one step, in the encoding it was read in, readable by its owner alone.
void gravaArquivoIni(const QString& caminho, const QString& editado, const TextoIni& lido,
                     const platform::crypto::SecretProtector& segredos);

} // namespace kiv::conf_tool
