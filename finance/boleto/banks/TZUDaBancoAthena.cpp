#include "TZUDaBancoAthena.h"

#include "CabecalhoRemessaMX.h"

#include "finance/boleto/TZUDaBoleto.h"

namespace kiv::finance::boleto {

void TZUDaBancoAthenaBradesco::GerarRegistroHeader400(int numeroRemessa, QStringList& remessa)
{
    const TZUDaBoleto& b = boleto();
    remessa << layoutbradesco::cabecalhoMX({b.Cedente().CodigoCedente, b.Cedente().Nome, QStringLiteral("000"),
                                            QStringLiteral("ATHENABANCO"), b.Relogio().date(), numeroRemessa});
}

void TZUDaBancoAthenaBradesco::GerarRegistroTransacao400(const TZUDaTitulo& titulo, QStringList& remessa)
{
    // Bradesco's detail without wallet, agency and account; no message or guarantor record.
    QString linha = MontarRegistroTransacao400(titulo, remessa);
    linha.replace(20, 17, QString(17, QLatin1Char('0')));
    remessa << linha;
}

TZUDaBancoQITechSCD::TZUDaBancoQITechSCD(TZUDaBanco* banco)
    : TZUDaBancoBradesco(banco)
{
    Numero = 329;
    Digito = 2;
    Nome = QStringLiteral("QI SCD");
}

QString TZUDaBancoQITechSCD::GetLocalPagamento() const
{
    return QStringLiteral("Pagável preferencialmente na QI SCD");
}

QString TZUDaBancoQITechSCD::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, const QString& codMotivo) const
{
    QString texto = TZUDaBancoBradesco::CodMotivoRejeicaoToDescricao(tipo, codMotivo);
    texto.replace(QLatin1String("Bradesco Expresso"), QLatin1String("QI Tech"), Qt::CaseInsensitive);
    texto.replace(QLatin1String("Bradesco"), QLatin1String("QI Tech"), Qt::CaseInsensitive);
    return texto;
}

TZUDaBancoUY3::TZUDaBancoUY3(TZUDaBanco* banco)
    : TZUDaBancoBradesco(banco)
{
    Numero = 457;
    Digito = 2;
    Nome = QStringLiteral("UY3");
}

} // namespace kiv::finance::boleto
