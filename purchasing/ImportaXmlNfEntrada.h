// A supplier's NF-e XML file read into an incoming invoice, its items and instalments.
#pragma once

#include "purchasing/EmpresaEntrada.h"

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
};

struct ResultadoImportacao {
    bool ok = false;
    int idNfEntrada = 0;
};

inline const QString kNotaJaEntrou = QStringLiteral("Esta nota já deu entrada");
inline const QString kAssinaturaInvalida =
    QStringLiteral("A assinatura do XML não confere; a nota não foi importada.\n");

// The whole import in one transaction of its own on `conexao`: the file through the NF-e
// component's reader, refused when its signature does not verify (with the reason) or when the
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
