/*
 * Accepts or refuses NF-e keys for a manifest: AdicionarNFe asks MotivoChaveNFeRecusada for a
 * reason and calls New() only when there is none, so a refused key leaves no blank row behind.
 */
#include "fiscal/mdfe/document/TMDFe.h"

#include "fiscal/base/DFeUtil.h"
#include "fiscal/mdfe/EZUDaMDFeException.h"

#include <QRegularExpression>

namespace kiv::fiscal::mdfe {

TProcMDFe::TProcMDFe()
    : TProcDFe(QStringLiteral("3.00"), AtributoNamespaceMDFe(), QStringLiteral("mdfeProc"), QStringLiteral("MDFe"))
{
}

QString MotivoChaveNFeRecusada(const QString& chave)
{
    const QString c = RemoverPrefixoChaveAcesso(chave.trimmed());
    // The issuer's CNPJ may hold capital letters in its first twelve places, as the schema allows.
    static const QRegularExpression forma(QStringLiteral("^[0-9]{6}[A-Z0-9]{12}[0-9]{26}$"));
    // The form is tested first: 6 + 12 + 26 places make 44, which keeps left(43) and at(43) below
    // within bounds.
    if (!forma.match(c).hasMatch())
        return QStringLiteral("Chave de NF-e inválida: deve ter 44 dígitos: %1").arg(chave);
    int digito = -1;
    if (!CalcularDigitoChaveAcesso(c.left(43), digito) || digito != c.at(43).digitValue())
        return QStringLiteral("Chave de NF-e inválida: dígito verificador não confere: %1").arg(chave);
    return {};
}

TinfNFeCollectionItem& TinfMunDescargaCollectionItem::AdicionarNFe(const QString& chave)
{
    const QString motivo = MotivoChaveNFeRecusada(chave);
    if (!motivo.isEmpty())
        throw EZUDaMDFeException(motivo);
    TinfNFeCollectionItem& item = infNFe.New();
    // Stripped the same way as in the test, so what is stored is what was checked.
    item.chNFe = RemoverPrefixoChaveAcesso(chave.trimmed());
    return item;
}

} // namespace kiv::fiscal::mdfe
