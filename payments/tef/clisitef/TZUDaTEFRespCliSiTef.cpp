/*
 * Keeps the fields the SiTef client returns as numbered lines and turns them into the properties
 * of a transaction response. GravaInformacao filters, masks and escapes a value on its way into
 * Conteudo(); ConteudoToProperty later walks the same lines in stored order, undoes the escaping
 * and fills the properties. Once the walk is over it derives the receipt size, the need to
 * confirm, success and the instalments, since these depend on several fields together. The walk
 * also rewrites one stored line, 899-103, so reading the content is not free of side effects.
 */
#include "payments/tef/clisitef/TZUDaTEFRespCliSiTef.h"

#include "payments/tef/EZUDaTEFErro.h"
#include "platform/text/Numbers.h"

#include <QRegularExpression>

namespace kiv::payments::tef::clisitef {

namespace {

// Fields that can come several times in one transaction. GravaInformacao numbers them from 1; a
// field not listed here is written at sequence 0.
bool repetivel(qint32 id)
{
    return id == 141 || id == 142 || (id >= 160 && id <= 164) || id == 211 || (id >= 600 && id <= 607)
           || (id >= 611 && id <= 624) || id == 1319;
}

// Gives -1 for a character that is not a hexadecimal digit, which DesescaparSiTef uses to tell a
// real escape from ordinary text.
int hex(QChar c)
{
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        return c.unicode() - 'A' + 10;
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        return c.unicode() - 'a' + 10;
    return -1;
}

QStringList linhasComprovante(const QString& texto)
{
    // The two-character break comes first in the pattern; otherwise CR LF would count as two
    // breaks and add an empty line after each line of the receipt.
    return texto.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
}

} // namespace

// Writes control characters and those from 128 up as \x and two hex digits, so a receipt with line
// breaks fits in one stored line: a line feed becomes \x0A and "é" becomes \xE9. Only the low byte
// is kept, which suits Latin-1 text but not characters above it.
QString EscaparSiTef(const QString& valor)
{
    QString r;
    for (QChar c : valor) {
        const ushort u = c.unicode();
        if (u < 32 || u >= 128)
            r += QStringLiteral("\\x") + QString::number(u & 0xFF, 16).rightJustified(2, QLatin1Char('0')).toUpper();
        else
            r += c;
    }
    return r;
}

QString DesescaparSiTef(const QString& valor)
{
    QString r;
    for (int i = 0; i < valor.size(); ++i) {
        // The whole sequence must be there, a backslash, an x and two hex digits; anything less,
        // such as \x4 at the end, is copied as it stands.
        if (valor.at(i) == QLatin1Char('\\') && i + 3 < valor.size() && valor.at(i + 1) == QLatin1Char('x')
            && hex(valor.at(i + 2)) >= 0 && hex(valor.at(i + 3)) >= 0) {
            r += QChar(hex(valor.at(i + 2)) * 16 + hex(valor.at(i + 3)));
            // Together with the loop's own increment this skips the four characters of the escape.
            i += 3;
        } else {
            r += valor.at(i);
        }
    }
    return r;
}

void TZUDaTEFRespCliSiTef::GravaInformacao(qint32 identificacao, const QString& informacao)
{
    QString valor = informacao;
    // The expiry and the manager's password are never kept; the card number only masked.
    if (identificacao == 194 || identificacao == 500)
        return;
    if (identificacao == 193 || identificacao == 2021)
        valor = mascararPAN(valor);
    int sequencia = 0;
    if (repetivel(identificacao)) {
        sequencia = 1;
        // Takes the first free sequence: the first 611 is stored as 611-1 and the next as 611-2.
        // ConteudoToProperty relies on this numbering to bring the fields of one bank title
        // together.
        while (Conteudo().AchaLinha(identificacao, sequencia) >= 0)
            ++sequencia;
    }
    // Escaping comes after masking, so the mask works on the number as it was received.
    Conteudo().GravaInformacao(identificacao, sequencia, EscaparSiTef(valor));
}

// Names the same four fields that GravaInformacao masks or drops; a change to one list belongs in
// the other as well.
QList<CampoProtegido> TZUDaTEFRespCliSiTef::CamposProtegidos() const
{
    using T = CampoProtegido::Tipo;
    return {{193, 0, T::PAN}, {2021, 0, T::PAN}, {194, 0, T::Remover}, {500, 0, T::Remover}};
}

void TZUDaTEFRespCliSiTef::ConteudoToProperty()
{
    // Cleared because the loop adds to ValorTotal and combines the card flags with OR; without
    // this a second call would build on the first one's results.
    ValorTotal = Decimal();
    ImagemComprovante1aVia.clear();
    ImagemComprovante2aVia.clear();
    Debito = Credito = Voucher = Digitado = false;
    TZUDaTEFArquivo& c = Conteudo();
    const auto le = [&c](qint32 id, qint32 seq) { return TZUDaInformacao(c.LeInformacao(id, seq).AsString()); };

    // Stored order matters: field 146 sets the total only while it is still zero, so what came
    // before it decides the outcome.
    for (int i = 0; i < c.Count(); ++i) {
        const TZUDaTEFLinha l = c.Linha(i); // a copy: the reads below reuse the shared line
        const TZUDaInformacao& info = l.Informacao();
        const QString texto = DesescaparSiTef(info.AsString());
        switch (l.Identificacao()) {
        case 29: Digitado = info.AsString() == QLatin1String("True"); break;
        // The first two digits give the kind of card and the next two the form of payment. "0203"
        // sets Credito, parcADM and opParcelado; "0100" sets Debito and opAvista. Missing digits
        // convert to 0, so a bare "02" reads as credit paid at once.
        case 100: {
            ModalidadePagto = texto;
            Finalizacao = texto;
            const int tipo = texto.left(2).toInt();
            Debito = Debito || tipo == 1;
            Credito = Credito || tipo == 2;
            Voucher = Voucher || tipo == 3;
            const int n = texto.mid(2, 2).toInt();
            if (n == 2)
                ParceladoPor = TZUDaTEFRespParceladoPor::parcLoja;
            else if (n == 3)
                ParceladoPor = TZUDaTEFRespParceladoPor::parcADM;
            using O = TZUDaTEFRespTipoOperacao;
            TipoOperacao = n == 0 ? O::opAvista : n == 1 ? O::opPreDatado : (n == 2 || n == 3) ? O::opParcelado : O::opOutras;
            break;
        }
        case 101: ModalidadePagtoExtenso = texto; break;
        case 102: ModalidadePagtoDescrita = texto; break;
        case 105:
            DataHoraTransacaoComprovante = info.AsTimeStampSQL();
            DataHoraTransacaoHost = DataHoraTransacaoComprovante;
            DataHoraTransacaoLocal = DataHoraTransacaoComprovante;
            break;
        case 106: IdCarteiraDigital = texto; break;
        case 107: NomeCarteiraDigital = texto; break;
        case 120: Autenticacao = texto; break;
        case 121: ImagemComprovante1aVia = linhasComprovante(texto); break;
        case 122: ImagemComprovante2aVia = linhasComprovante(texto); break;
        case 123: TipoTransacao = static_cast<int>(info.AsInteger()); break;
        case 130:
            Saque = info.AsFloat();
            ValorTotal += Saque;
            break;
        case 131: Instituicao = texto; break;
        case 132: CodigoBandeiraPadrao = texto; break;
        case 133: NSU_TEF = texto; break;
        case 134: NSU = texto; break;
        case 135: CodigoAutorizacaoTransacao = texto; break;
        case 136: BIN = texto; break;
        case 139: ValorEntradaCDC = info.AsFloat(); break;
        case 140: DataEntradaCDC = info.AsDate(); break;
        // Text that is present but is not an amount goes to RecusarValor before it is read; blank
        // text passes.
        case 146:
            if (!info.AsString().trimmed().isEmpty() && !info.EhValor())
                RecusarValor(info.AsString());
            ValorOriginal = info.AsFloat();
            // With no cash withdrawal before it, 146 = 100.00 makes the total 100.00. After a
            // field 130 of 50.00 the total is no longer zero, so it is kept and 899-103 stays
            // untouched.
            if (ValorTotal.isZero()) {
                ValorTotal = ValorOriginal;
                // the amount already counted here must not be added again from 899-103
                c.GravaInformacao(899, 103, QStringLiteral("0"));
            }
            break;
        case 156: Rede = texto; break;
        case 157: Estabelecimento = texto; break;
        case 158: CodigoRedeAutorizada = texto; break;
        // A value that is not an integer throws and ends the reading, leaving the properties of
        // later lines unset.
        case 161: {
            const std::optional<qlonglong> id = platform::longOrNone(info.AsString());
            if (!id)
                throw EZUDaTEFArquivo(QStringLiteral("'%1' não é um valor inteiro válido").arg(info.AsString()));
            IdPagamento = *id;
            break;
        }
        case 501: TipoPessoa = info.AsInteger() == 0 ? QLatin1Char('J') : QLatin1Char('F'); break;
        case 502: DocumentoPessoa = texto; break;
        case 504: TaxaServico = info.AsFloat(); break;
        case 505:
        case 511: (void)AceitarParcelas(info.AsInteger()); break;
        case 506: DataPreDatado = info.AsDate(); break;
        case 515: DataHoraTransacaoCancelada = QDateTime(info.AsDate(), QTime(0, 0)); break;
        case 516: NSUTransacaoCancelada = texto; break;
        case 527: DataVencimento = info.AsDate(); break;
        case 584: QRCode = texto; break;
        case 589: CodigoOperadoraCelular = texto; break;
        case 590: NomeOperadoraCelular = texto; break;
        case 591: ValorRecargaCelular = info.AsFloat(); break;
        case 592: NumeroRecargaCelular = texto; break;
        // The value of 607 is the sequence number of a bank title: 2 gathers 600-2, 601-2 and so
        // on, wherever those lines stand in the content. Number 1 empties the list first, so
        // reading the content again does not duplicate the titles.
        case 607: {
            const int r = static_cast<int>(info.AsInteger());
            if (r == 1)
                CorrespBancarios.Itens.clear();
            TZUDaTEFRespCB cb;
            cb.DataVencimento = le(600, r).AsDate();
            cb.ValorPago = le(601, r).AsFloat();
            cb.ValorOriginal = le(602, r).AsFloat();
            cb.Acrescimo = le(603, r).AsFloat();
            cb.Desconto = le(604, r).AsFloat();
            cb.DataPagamento = le(605, r).AsDate();
            cb.NSUTransacaoCB = DesescaparSiTef(le(611, r).AsString());
            cb.TipoDocumento = static_cast<int>(le(612, r).AsInteger());
            cb.NSUCancelamento = DesescaparSiTef(le(623, r).AsString());
            cb.Documento = DesescaparSiTef(le(624, r).AsString());
            CorrespBancarios.Itens.append(cb);
            break;
        }
        case 609: CorrespBancarios.TotalTitulos = info.AsFloat(); break;
        case 610: CorrespBancarios.TotalTitulosNaoPago = info.AsFloat(); break;
        // The cheque number is the six characters from position 20, counted from zero; a shorter
        // CMC7 leaves it empty.
        case 613:
            CMC7 = texto;
            Cheque = texto.mid(20, 6);
            break;
        case 626: Banco = texto; break;
        case 627: Agencia = texto; break;
        case 628: AgenciaDC = texto; break;
        case 629: Conta = texto; break;
        case 630: ContaDC = texto; break;
        case 950: NFCeSAT.CNPJCredenciadora = texto; break;
        case 951: NFCeSAT.Bandeira = texto; break;
        case 952: NFCeSAT.Autorizacao = texto; break;
        case 953: NFCeSAT.CodCredenciadora = texto; break;
        case 1002: NFCeSAT.DataExpiracao = texto; break;
        case 1003: NFCeSAT.DonoCartao = texto; break;
        case 1190: NFCeSAT.UltimosQuatroDigitos = texto; break;
        case 2021: setPAN(texto); break;
        case 4029:
            Desconto = info.AsFloat();
            ValorTotal -= Desconto;
            break;
        case 4153: CodigoPSP = texto; break;
        case 4249: EndToEndID = texto; break;
        default: {
            // 899-103 may have been rewritten above: read the line again
            TZUDaTEFLinha atual;
            atual.setLinha(c.linhas().at(i));
            ProcessarTipoInterno(atual);
            break;
        }
        }
    }

    // The longer of the two copies counts, so a receipt with only one of them is still seen as a
    // receipt.
    QtdLinhasComprovante = std::max(ImagemComprovante1aVia.size(), ImagemComprovante2aVia.size());
    const bool comprovante = QtdLinhasComprovante > 0;
    // The order of the tests is the rule: 899-110 equal to 130 asks for confirmation even without
    // a receipt, no receipt otherwise means none, and with a receipt only the word "false" in
    // 899-105, in any letter case, turns it off.
    if (le(899, 110).AsInteger() == 130)
        Confirmar = true;
    else if (!comprovante)
        Confirmar = false;
    else
        Confirmar = le(899, 105).AsString().toLower() != QLatin1String("false");
    Sucesso = !NSU_TEF.isEmpty() || Confirmar || comprovante;

    Parcelas.clear();
    if (QtdParcelas > 0) {
        // Rounded to cents, so the shares may not add up to the total; the last instalment makes
        // up the difference. 100.00 in 3 with no stored amounts gives 33.33, 33.33 and 33.34.
        const Decimal padrao = Decimal::divide(ValorTotal, Decimal(QtdParcelas), 2, platform::RoundingMode::HalfEven);
        Decimal acumulado;
        for (int i = 1; i <= QtdParcelas; ++i) {
            TZUDaTEFRespParcela p;
            if (i == 1) {
                p.Vencimento = le(140, 1).AsDate();
                p.Valor = le(524, 1).AsFloat();
            } else {
                // From the second instalment on, the stored date is moved forward by the days in
                // field 508, but only if there is a date to move.
                p.Vencimento = le(140, i).AsDate();
                if (p.Vencimento.isValid())
                    p.Vencimento = p.Vencimento.addDays(le(508, i).AsInteger());
                p.Valor = le(525, i).AsFloat();
            }
            p.NSUParcela = NSU;
            // Without a stored date the instalments fall 30 days apart, counted from the host's
            // date: the second is due after 60 days. With no host date either, the due date stays
            // invalid.
            if (!p.Vencimento.isValid() && DataHoraTransacaoHost.isValid())
                p.Vencimento = DataHoraTransacaoHost.date().addDays(30 * i);
            if (p.Valor <= Decimal()) {
                if (i == QtdParcelas) {
                    p.Valor = ValorTotal - acumulado;
                } else {
                    p.Valor = padrao;
                    acumulado += padrao;
                }
            }
            Parcelas.append(p);
        }
    }
}

} // namespace kiv::payments::tef::clisitef
