// A supplier's NF-e XML file read into an incoming invoice, its items and instalments.
#pragma once

#include "purchasing/EmpresaEntrada.h"

#include "fiscal/base/RaizesIcp.h"

#include <QString>
#include <functional>

namespace kiv::platform::db {
class Connection;
}
namespace kiv::fiscal::nfe {
class TZUDaNFe;
}

namespace kiv::purchasing {

// What the import asks and tells the user: OK/Cancel questions titled "Alerta", and alerts.
struct DialogosImportacao {
    std::function<bool(const QString& pergunta)> confirma;
    std::function<void(const QString& titulo, const QString& mensagem)> alerta;
};

struct ImportacaoXml {
    QString caminho;
    QString origem = QStringLiteral("XML");   // "XML" or "SEFAZ"
    QString difal = QStringLiteral("Nenhum"); // "Nenhum", "4%" or "12%"
    // The authorities a supplier's signer must chain to (certificadosConfiaveis, LeituraXmlNfEntrada.h).
    QString certificadosConfiaveis;
};

struct ResultadoImportacao {
    bool ok = false;
    int idNfEntrada = 0;
    QString xml;   // the text whose signature was checked, as the invoice keeps it
};

inline const QString kNotaJaEntrou = QStringLiteral("Esta nota já deu entrada");
inline const QString kAssinaturaInvalida =
    QStringLiteral("A assinatura do XML não confere; a nota não foi importada.\n");
// %1 the signer, %2 why its chain fails.
inline const QString kAssinanteNaoConfiavel =
    QStringLiteral("O certificado que assinou o XML (%1) não é de uma autoridade confiável: %2. A nota não foi importada.");
// %1 the signer's CNPJ (or CPF), %2 the emitter's.
inline const QString kAssinanteOutroEmitente = QStringLiteral(
    "O certificado que assinou o XML é do CNPJ/CPF %1, e a nota é do emitente %2: só o emitente assina a sua nota. "
    "A nota não foi importada.");
inline const QString kSemDocumento = QStringLiteral("(nenhum)");
// Asked when no trusted authority is configured; OK imports the invoice marked as not verified.
inline const QString kPerguntaNaoVerificada =
    QStringLiteral("Não há certificados de autoridades confiáveis instalados (pasta icp-brasil, ou [NFE] "
                   "CERTIFICADOS_CONFIAVEIS do conf.ini): a assinatura confere, mas não se sabe se o certificado é "
                   "genuíno. ")
    + QString::fromUtf8(fiscal::kComoInstalarRaizes) + QStringLiteral(" Importar como não verificada?");

// The whole import in one transaction of its own on `conexao`: the file read and checked by
// leXmlNfEntrada, refused when its signature or its signer does not verify (with the reason), imported
// as not verified (`xml_verificado` "NAO") only when no trusted authority is configured and the user
// says so, and read through the NF-e component's reader from the signed element alone; refused when the
// invoice was already entered (by access key in any stored form, or by the supplier's document,
// number and series); supplier and carrier registered on the user's consent; items linked by the
// supplier's codes; NCMs registered; presumed ICMS-ST and DIFAL worked out. The questions come
// before the transaction opens; inside it, imports of the same invoice queue on its key and look
// again, so the same file at several workstations gives one invoice (the database's keys stand
// behind it). On a refusal or error the alert is shown and nothing stays written.
[[nodiscard]] ResultadoImportacao importa_xml_nf_entrada(platform::db::Connection& conexao,
                                                         fiscal::nfe::TZUDaNFe& componente,
                                                         const EmpresaEntrada& empresa, const ImportacaoXml& importacao,
                                                         const DialogosImportacao& dialogos);

} // namespace kiv::purchasing
