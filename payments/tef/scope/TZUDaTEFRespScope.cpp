#include "payments/tef/scope/TZUDaTEFRespScope.h"

#include <QRegularExpression>

namespace kiv::payments::tef::scope {

namespace {

QStringList linhasDe(const QString& texto)
{
    QString t = texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (t.isEmpty())
        return {};
    return t.split(QLatin1Char('\n'));
}

qint64 numeroCampo(const QString& t)
{
    bool ok = false;
    const qint64 v = t.startsWith(QLatin1Char('$')) ? t.mid(1).toLongLong(&ok, 16) : t.toLongLong(&ok);
    return ok ? v : 0;
}

} // namespace

QString TZUDaTEFRespScope::Desescapar(const QString& texto)
{
    QByteArray r;
    const QByteArray b = texto.toLatin1();
    for (int i = 0; i < b.size(); ++i) {
        if (b.at(i) == '\\' && i + 3 < b.size() && b.at(i + 1) == 'x') {
            bool ok = false;
            const int v = b.mid(i + 2, 2).toInt(&ok, 16);
            if (ok && b.mid(i + 2, 2).size() == 2) {
                r.append(static_cast<char>(v));
                i += 3;
                continue;
            }
        }
        r.append(b.at(i));
    }
    return QString::fromLatin1(r);
}

bool TZUDaTEFRespScope::ChaveLivreValida(const QString& chave) const
{
    static const QRegularExpression nomes(QStringLiteral("^([A-Z_]+|mask[1-4]-\\$[0-9A-F]{8})$"));
    return nomes.match(chave).hasMatch();
}

void TZUDaTEFRespScope::ConteudoToProperty()
{
    ImagemComprovante1aVia.clear();
    ImagemComprovante2aVia.clear();
    Debito = Credito = Digitado = false;
    TaxaServico = Decimal();
    DataHoraTransacaoCancelada = QDateTime();
    DataHoraTransacaoLocal = QDateTime();
    QDate dataLocal;
    QTime horaLocal;
    const QDate hoje = QDate::currentDate();
    const QString separador = QStringLiteral(" = ");
    const QStringList linhas = Conteudo().linhas();
    for (const QString& linha : linhas) {
        const int p = linha.indexOf(separador);
        if (p < 0)
            continue;
        const QString chave = linha.left(p);
        const QString valor = linha.mid(p + separador.size());
        const TZUDaInformacao info(valor);
        if (chave == QLatin1String("STATUS")) {
            bool ok = false;
            const int s = valor.trimmed().toInt(&ok);
            Sucesso = (ok ? s : -1) == 0;
        } else if (chave == QLatin1String("CUPOM_LOJA")) {
            ImagemComprovante2aVia = linhasDe(Desescapar(valor));
        } else if (chave == QLatin1String("CUPOM_CLIENTE")) {
            ImagemComprovante1aVia = linhasDe(Desescapar(valor));
        } else if (chave == QLatin1String("CUPOM_REDUZIDO")) {
            if (ViaClienteReduzida)
                ImagemComprovante1aVia = linhasDe(Desescapar(valor));
        } else if (chave == QLatin1String("CHEQUE_BANCO")) {
            Banco = valor;
        } else if (chave == QLatin1String("CHEQUE_AGENCIA")) {
            Agencia = valor;
        } else if (chave == QLatin1String("CHEQUE_NUMERO")) {
            Cheque = valor;
        } else if (chave == QLatin1String("CHEQUE_DATA")) {
            DataCheque = info.AsDate(hoje);
        } else if (chave == QLatin1String("MSG_OPERADOR")) {
            TextoEspecialOperador = Desescapar(valor);
        } else if (chave == QLatin1String("MSG_CLIENTE")) {
            TextoEspecialCliente = Desescapar(valor);
        } else if (chave == QLatin1String("QRCODE")) {
            QRCode = valor;
        }

        const int hifen = chave.indexOf(QLatin1Char('-'));
        const QString prefixo = hifen < 0 ? chave : chave.left(hifen);
        const qint64 campo = hifen < 0 ? 0 : numeroCampo(chave.mid(hifen + 1));
        if (!prefixo.startsWith(QLatin1String("mask")) || prefixo.size() != 5) {
            TZUDaTEFLinha l;
            l.setLinha(linha);
            ProcessarTipoInterno(l);
            continue;
        }
        const int mascara = prefixo.at(4).digitValue();
        switch (mascara * 0x100000000LL + campo) {
        case 0x100000001LL: setPAN(valor); break;
        case 0x100000002LL:
            if (!valor.trimmed().isEmpty() && !info.EhValor())
                RecusarValor(valor);
            ValorTotal = info.AsFloat();
            break;
        case 0x100000004LL: NSU_TEF = valor; break;
        case 0x100000008LL: horaLocal = info.AsTime(); break;
        case 0x100000010LL: {
            const QString t = valor.trimmed();
            const QDate d = t.size() == 4 ? QDate(hoje.year(), t.left(2).toInt(), t.mid(2, 2).toInt()) : QDate();
            if (d.isValid())
                dataLocal = d;
            break;
        }
        case 0x100000020LL: NFCeSAT.DataExpiracao = valor; break;
        case 0x100000080LL: Cheque = valor; break;
        case 0x100000100LL:
            CodigoAutorizacaoTransacao = valor;
            NFCeSAT.Autorizacao = valor;
            break;
        case 0x100000200LL: CodigoRedeAutorizada = valor; break;
        case 0x100000400LL: SerialPOS = valor; break;
        case 0x100001000LL: (void)AceitarParcelas(info.AsInteger()); break;
        case 0x100002000LL: TaxaServico = info.AsFloat(); break;
        case 0x100004000LL: NSU = valor; break;
        case 0x100008000LL: Banco = valor; break;
        case 0x100010000LL: Agencia = valor; break;
        case 0x100020000LL:
            if (!valor.trimmed().isEmpty())
                DataVencimento = info.AsTimeStamp(hoje).date();
            break;
        case 0x100040000LL: CodigoBandeiraPadrao = valor; break;
        case 0x100200000LL: Finalizacao = valor; break;
        case 0x100400000LL: Rede = valor; break;
        case 0x100800000LL: NFCeSAT.Bandeira = valor; break;
        case 0x101000000LL: NomeAdministradora = valor; break;
        case 0x110000000LL: CMC7 = valor; break;
        case 0x200000001LL: NSUTransacaoCancelada = valor; break;
        case 0x200000040LL: Autenticacao = valor; break;
        case 0x200000100LL: {
            const QString t = valor.trimmed().toUpper();
            ParceladoPor = t == QLatin1String("A")   ? TZUDaTEFRespParceladoPor::parcADM
                           : t == QLatin1String("E") ? TZUDaTEFRespParceladoPor::parcLoja
                                                     : TZUDaTEFRespParceladoPor::parcNenhum;
            break;
        }
        case 0x200004000LL: CodigoOperadoraCelular = valor; break;
        case 0x200040000LL: BIN = valor; break;
        case 0x202000000LL: Confirmar = valor == QLatin1String("1"); break;
        case 0x208000000LL: Estabelecimento = valor; break;
        case 0x300000010LL: Saque = info.AsFloat(); break;
        case 0x300000200LL: NFCeSAT.CodCredenciadora = valor; break;
        case 0x300002000LL: NFCeSAT.CNPJCredenciadora = valor; break;
        case 0x300080000LL: Desconto = info.AsFloat(); break;
        case 0x400000001LL: NFCeSAT.DonoCartao = valor; break;
        case 0x400000002LL:
            if (NFCeSAT.DataExpiracao.isEmpty())
                NFCeSAT.DataExpiracao = valor;
            break;
        default: break;
        }
    }
    if (dataLocal.isValid())
        DataHoraTransacaoLocal = QDateTime(dataLocal, horaLocal.isValid() ? horaLocal : QTime(0, 0));
    QtdLinhasComprovante = static_cast<int>(std::max(ImagemComprovante1aVia.size(), ImagemComprovante2aVia.size()));
    Confirmar = Confirmar || QtdLinhasComprovante > 0;
}

} // namespace kiv::payments::tef::scope
