// The ICP-Brasil authorities a supplier's invoice signer must chain to: where the program looks for them, and the
// one-step install of the bundle the ITI publishes (a zip of its .crt/.cer files, or a folder of them).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kiv::fiscal {

// conf.ini [NFE] entry naming the file or folder of the authorities (the ICP-Brasil roots and intermediate
// authorities, PEM or DER), relative to the program folder; without it the folder kPastaCertificadosPadrao.
inline constexpr const char* kEntradaCertificadosConfiaveis = "CERTIFICADOS_CONFIAVEIS";
inline constexpr const char* kPastaCertificadosPadrao = "icp-brasil";

// The file or folder of trusted authorities for a program folder and the conf.ini value.
[[nodiscard]] QString certificadosConfiaveis(const QString& pastaPrograma, const QString& valorConfIni);

// How to install them, as the messages that find none say it.
inline constexpr const char* kComoInstalarRaizes =
    "Instale as cadeias da ICP-Brasil publicadas pelo ITI (o arquivo .zip dos certificados das autoridades, ou uma "
    "pasta com eles) no Configurador, em Admin > Certificados ICP-Brasil, ou com scripts/run.sh raizes-icp "
    "<arquivo.zip ou pasta>.";

struct InstalacaoRaizes {
    QStringList instalados;   // file names written in the folder
    struct Recusa {
        QString arquivo;      // the name in the bundle
        QString motivo;
    };
    QList<Recusa> recusados;
    QString erro;             // the bundle or the folder could not be used

    [[nodiscard]] bool ok() const { return erro.isEmpty() && !instalados.isEmpty(); }
    // One line per certificate installed and per file refused, then the count.
    [[nodiscard]] QString relatorio() const;
};

// Reads every file of `origem` (a .zip, or a folder and its sub-folders), takes each certificate that is a
// certification authority's (basic constraints CA:TRUE; PEM, several per file, or DER) and writes it as PEM into
// `pasta` (made when missing), named after its file; anything else is refused with the reason. Names in the bundle
// never make a path: only their last part, cleaned, names a file. Sizes and counts are bounded.
[[nodiscard]] InstalacaoRaizes instalaRaizesIcp(const QString& origem, const QString& pasta);

} // namespace kiv::fiscal
