#include "payments/tef/paygo/TZUDaTEFRespPayGoWeb.h"

#include "payments/tef/paygo/TZUDaTEFPayGoTabelaRedes.h"
#include "payments/tef/paygo/ZUDaPayGoCodigos.h"

namespace kiv::payments::tef::paygo {

namespace {

QString textoDe(TZUDaTEFResp& r, qint32 info)
{
    return DesescaparValor(r.LeInformacao(info, 0).AsString());
}

QStringList linhasDe(const QString& texto)
{
    QString t = texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (t.trimmed().isEmpty())
        return {};
    return t.split(QLatin1Char('\n'));
}

void processarComprovantes(TZUDaTEFResp& r)
{
    QString p = textoDe(r, 244).trimmed();
    if (p.isEmpty())
        p = QStringLiteral("3");
    const QString merch = textoDe(r, 83);
    const bool viaCliente = p == QLatin1String("1") || p == QLatin1String("3");
    const bool viaLoja = p == QLatin1String("2") || p == QLatin1String("3") || !merch.trimmed().isEmpty();
    const QString completo = textoDe(r, 82);
    r.ImagemComprovante2aVia = viaLoja ? linhasDe(merch.trimmed().isEmpty() ? completo : merch) : QStringList();
    if (viaCliente) {
        const QString reduzida = textoDe(r, 85), cheia = textoDe(r, 84);
        QString via = r.ViaClienteReduzida ? reduzida : cheia;
        if (via.trimmed().isEmpty())
            via = r.ViaClienteReduzida ? cheia : reduzida;
        if (via.trimmed().isEmpty())
            via = completo;
        r.ImagemComprovante1aVia = linhasDe(via);
    } else {
        r.ImagemComprovante1aVia.clear();
    }
    r.QtdLinhasComprovante = std::max(r.ImagemComprovante1aVia.size(), r.ImagemComprovante2aVia.size());
}

// The count sizes the instalment list: one the two-digit field cannot hold refuses the reply (false),
// before anything is made for it.
constexpr qint64 kMaximoParcelas = 99;

bool processarParcelas(TZUDaTEFResp& r)
{
    r.Parcelas.clear();
    const qint64 quantidade = r.LeInformacao(60, 0).AsInteger();
    if (quantidade > kMaximoParcelas) {
        r.QtdParcelas = 0;
        return false;
    }
    r.QtdParcelas = static_cast<int>(std::max<qint64>(quantidade, 0));
    if (r.QtdParcelas <= 0)
        return true;
    QDate vencimento = r.LeInformacao(61, 0).AsDate();
    if (!vencimento.isValid())
        vencimento = r.DataHoraTransacaoLocal.date().addDays(30);
    Decimal regular = r.LeInformacao(80, 0).AsFloat();
    if (regular.isZero())
        regular = Decimal::divide(r.ValorTotal, Decimal(r.QtdParcelas), 2, platform::RoundingMode::Abnt);
    Decimal primeira = r.LeInformacao(79, 0).AsFloat();
    if (primeira.isZero())
        primeira = regular;
    Decimal restante = r.ValorTotal;
    for (int i = 1; i <= r.QtdParcelas; ++i) {
        const Decimal valor = i == r.QtdParcelas ? restante : (i == 1 ? primeira : regular);
        r.Parcelas.append(TZUDaTEFRespParcela{vencimento, valor, r.NSU});
        vencimento = vencimento.addDays(30);
        restante -= valor;
    }
    return true;
}

} // namespace

QString DesescaparValor(const QString& valor)
{
    QByteArray bytes;
    const QByteArray v = valor.toLatin1();
    for (int i = 0; i < v.size(); ++i) {
        if (v.at(i) == '\\' && i + 3 < v.size() && v.at(i + 1) == 'x') {
            bool ok = false;
            const int b = v.mid(i + 2, 2).toInt(&ok, 16);
            if (ok && v.mid(i + 2, 2).size() == 2) {
                bytes.append(static_cast<char>(b));
                i += 3;
                continue;
            }
        }
        bytes.append(v.at(i));
    }
    return QString::fromLatin1(bytes);
}

void TZUDaTEFRespPayGoWeb::ConteudoToProperty()
{
    ConteudoToPropertyPayGoWeb(*this);
}

QList<CampoProtegido> TZUDaTEFRespPayGoWeb::CamposProtegidos() const
{
    using T = CampoProtegido::Tipo;
    // full and partial card numbers, the expiry, and what was typed for the card
    return {{193, 0, T::PAN}, {200, 0, T::PAN}, {8002, 0, T::PAN}, {194, 0, T::Remover}};
}

void ConteudoToPropertyPayGoWeb(TZUDaTEFResp& r)
{
    r.ImagemComprovante1aVia.clear();
    r.ImagemComprovante2aVia.clear();
    r.Debito = r.Credito = r.Digitado = false;
    r.TaxaServico = Decimal();
    r.DataHoraTransacaoCancelada = QDateTime();
    QDate dataCancelada;
    QTime horaCancelada;

    TZUDaTEFArquivo& c = r.Conteudo();
    for (int i = 0; i < c.Count(); ++i) {
        const TZUDaTEFLinha& linha = c.Linha(i);
        const TZUDaInformacao& info = linha.Informacao();
        const QString texto = DesescaparValor(info.AsString());
        switch (linha.Identificacao()) {
        case 17: r.SerialPOS = texto; break;
        case 37:
            if (!info.AsString().trimmed().isEmpty() && !info.EhValor())
                r.RecusarValor(info.AsString());
            r.ValorTotal = info.AsFloat();
            break;
        case 38: r.Moeda = MoedaDeCodigoISO4217(static_cast<quint16>(info.AsInteger())); break;
        case 40: r.DocumentoVinculado = texto; break;
        case 41: {
            const qint64 v = info.AsInteger();
            r.Credito = v == 1;
            r.Debito = v == 2;
            r.Voucher = v == 4;
            break;
        }
        case 42: r.Instituicao = texto; break;
        case 49: r.DataHoraTransacaoLocal = info.AsTimeStampSQL(); break;
        case 50:
            r.NumeroLoteTransacao = info.AsString().trimmed().toLongLong();
            r.NSU_TEF = texto;
            break;
        case 53: {
            r.Rede = texto;
            if (!texto.trimmed().isEmpty()) {
                if (const TZUDaTEFPayGoRede* rede = RedesPayGoGlobal().FindPGWeb(texto.trimmed())) {
                    if (r.NFCeSAT.Bandeira.isEmpty())
                        r.NFCeSAT.Bandeira = rede->NomePGWeb;
                    r.NFCeSAT.CNPJCredenciadora = rede->CNPJ;
                    r.NFCeSAT.CodCredenciadora = QStringLiteral("%1").arg(rede->CodSATCFe, 3, 10, QLatin1Char('0'));
                }
            }
            break;
        }
        case 54: r.Estabelecimento = texto; break;
        case 59:
            switch (info.AsInteger()) {
            case 2:
                r.ParceladoPor = TZUDaTEFRespParceladoPor::parcADM;
                r.TipoOperacao = TZUDaTEFRespTipoOperacao::opParcelado;
                break;
            case 4:
                r.ParceladoPor = TZUDaTEFRespParceladoPor::parcLoja;
                r.TipoOperacao = TZUDaTEFRespTipoOperacao::opParcelado;
                break;
            case 8:
                r.ParceladoPor = TZUDaTEFRespParceladoPor::parcNenhum;
                r.TipoOperacao = TZUDaTEFRespTipoOperacao::opPreDatado;
                break;
            case 16:
                r.ParceladoPor = TZUDaTEFRespParceladoPor::parcNenhum;
                r.TipoOperacao = TZUDaTEFRespTipoOperacao::opOutras;
                break;
            default:
                r.ParceladoPor = TZUDaTEFRespParceladoPor::parcNenhum;
                r.TipoOperacao = TZUDaTEFRespTipoOperacao::opAvista;
            }
            break;
        case 61: r.DataPreDatado = info.AsDate(); break;
        case 67: r.Confirmar = info.AsString().trimmed() == QLatin1String("1"); break;
        case 68: r.Finalizacao = texto; break;
        case 69:
            r.NSU = texto;
            r.CodigoPSP = texto;
            r.NFCeSAT.Autorizacao = texto;
            break;
        case 70: r.CodigoAutorizacaoTransacao = texto; break;
        case 72: r.DataHoraTransacaoHost = info.AsTimeStampSQL(); break;
        case 73: r.Desconto = info.AsFloat(); break;
        case 74: r.Saque = info.AsFloat(); break;
        case 75:
            r.CodigoBandeiraPadrao = texto;
            if (r.NFCeSAT.Bandeira.isEmpty())
                r.NFCeSAT.Bandeira = texto;
            break;
        case 77:
        case 78: r.TaxaServico += info.AsFloat(); break;
        case 87: dataCancelada = info.AsDate(); break;
        case 88: r.NSUTransacaoCancelada = texto; break;
        case 96: r.ValorOriginal = info.AsFloat(); break;
        case 115: horaCancelada = info.AsTime(); break;
        case 192: {
            const qint64 v = info.AsInteger();
            r.Digitado = v == 1 || v == 256;
            break;
        }
        case 194: r.NFCeSAT.DataExpiracao = texto; break;
        case 196:
            r.NomeAdministradora = texto;
            r.NFCeSAT.Bandeira = texto;
            break;
        case 7992: r.NFCeSAT.DonoCartao = texto; break;
        case 8055: r.QRCode = texto; break;
        case 48910: r.DataHoraTransacaoComprovante = info.AsTimeStampSQL(); break;
        default: r.ProcessarTipoInterno(linha); break;
        }
    }
    if (dataCancelada.isValid())
        r.DataHoraTransacaoCancelada = QDateTime(dataCancelada, horaCancelada.isValid() ? horaCancelada : QTime(0, 0));

    QString pan = textoDe(r, 193).trimmed();
    if (pan.isEmpty())
        pan = textoDe(r, 8002).trimmed();
    if (pan.isEmpty())
        pan = textoDe(r, 200).trimmed();
    r.setPAN(pan);

    processarComprovantes(r);
    const bool parcelasValidas = processarParcelas(r);
    if (r.TipoOperacao != TZUDaTEFRespTipoOperacao::opPreDatado)
        r.DataPreDatado = QDate();
    if (!r.QRCode.isEmpty())
        r.Confirmar = true;
    r.Sucesso = r.LeInformacao(0, 0).AsInteger() == 0 && r.Conteudo().AchaLinha(0, 0) >= 0;
    const QString resultado = textoDe(r, 66);
    const QString cancelamento = textoDe(r, 116);
    if (r.Sucesso)
        r.TextoEspecialOperador = resultado;
    else
        r.TextoEspecialOperador = cancelamento.trimmed().isEmpty() ? resultado : cancelamento;
    if (r.CodigoAutorizacaoTransacao.isEmpty() && r.Instituicao.toUpper() == QLatin1String("BANRICOMPRAS")
        && r.Rede.toUpper() == QLatin1String("VERO"))
        r.CodigoAutorizacaoTransacao = r.NSU;
    if (r.TextoEspecialOperador.trimmed().isEmpty())
        r.TextoEspecialOperador = QStringLiteral("TRANSACAO FINALIZADA");
    else if (r.TextoEspecialOperador.startsWith(QLatin1Char('\r')))
        r.TextoEspecialOperador.remove(0, 1);
    // Not confirmed, so the library undoes the charge.
    if (!parcelasValidas) {
        r.Sucesso = false;
        r.TextoEspecialOperador = QStringLiteral("Resposta do TEF recusada: quantidade de parcelas %1 acima de %2")
                                      .arg(r.LeInformacao(60, 0).AsString().trimmed())
                                      .arg(kMaximoParcelas);
    }
}

void DadosDaTransacaoToTEFResp(const TZUDaTEFParametros& dados, TZUDaTEFResp& r)
{
    for (const QString& l : dados.linhas()) {
        QString chave, valor;
        if (!SepararChaveValor(l, chave, valor))
            continue;
        bool ok = false;
        const int numero = chave.trimmed().toInt(&ok);
        if (!ok || numero < 0)
            continue;
        r.Conteudo().GravaInformacao(numero, 0, valor);
    }
    ConteudoToPropertyPayGoWeb(r);
}

} // namespace kiv::payments::tef::paygo
