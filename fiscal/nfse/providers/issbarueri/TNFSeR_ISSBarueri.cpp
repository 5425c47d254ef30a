/*
 * Fills one TNFSe from what the town gives back, either an NFS-e in XML or a fixed-width return
 * file. LerXml looks at the first character to choose between LerXmlNfse and LerArquivoTexto, and
 * afterwards passes the service text through TratarDiscriminacao in both cases. The text reader
 * works by line type and 1-based positions, the XML reader by local element names, so namespace
 * prefixes do not matter to it. Both write into the shared FNFSe, which makes order count: later
 * lines and groups replace values set by earlier ones.
 */
#include "fiscal/base/EZUDaException.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/issbarueri/TNFSeISSBarueri.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;

namespace {

// The 1-based positions `de` to `ate` of the line, blanks around removed.
QString pos(const QString& linha, int de, int ate) { return linha.mid(de - 1, ate - de + 1).trimmed(); }

// Gives midnight of the day; a blank or impossible date such as 20240230 gives an invalid
// QDateTime, which callers can test.
QDateTime aaaammdd(const QString& s)
{
    const QDate d = QDate::fromString(s, QStringLiteral("yyyyMMdd"));
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

// A number of centavos as an amount; a text that is no number gives 0.
Decimal centavos(const QString& s)
{
    bool ok = false;
    const qlonglong v = s.toLongLong(&ok);
    // The field 000000000012345 becomes 123.45. The division is done in Decimal, so no binary
    // rounding gets in.
    return ok ? Decimal::parse(QString::number(v)) / Decimal(100) : Decimal();
}

// "yyyy-mm-ddThh:nn:ss" by position; the time parts default to 0.
QDateTime iso(const QString& s)
{
    // Parts are cut at fixed offsets and the separators are not checked: in
    // 2024-05-17T10:30:05.120 the hour starts at 11 and the milliseconds at 20. A piece beyond the
    // end is empty and its toInt gives 0, so a date alone becomes midnight.
    const QDate d(s.mid(0, 4).toInt(), s.mid(5, 2).toInt(), s.mid(8, 2).toInt());
    if (!d.isValid())
        return {};
    return QDateTime(d, QTime(s.mid(11, 2).toInt(), s.mid(14, 2).toInt(), s.mid(17, 2).toInt(), s.mid(20, 3).toInt()));
}

// A null parent gives a null child, so calls can be nested without a test at each step: one
// missing level makes the whole path null.
XmlNode filho(const XmlNode& pai, const char* nome) { return pai ? pai.childByLocalName(QByteArrayView(nome)) : XmlNode(); }

} // namespace

// Throws when there is no content or when markup leads to no note; otherwise returns the result of
// LerXmlNfse, or true for a text file.
bool TNFSeR_ISSBarueri::LerXml()
{
    // Must be set before either reader runs, because their semQuebra turns this marker back into
    // line breaks.
    FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
    if (Arquivo.isEmpty())
        throw EZUDaException(QStringLiteral("Arquivo XML não carregado."));
    CarregarIniParamsTab(true);
    tpXML = TtpXML::txmlNFSe;
    FNFSe.tpXML = tpXML;
    bool ok = true;
    // The trimmed copy serves the test alone. LerArquivoTexto gets Arquivo untouched, since its
    // fields are found by position.
    const QString texto = Arquivo.trimmed();
    // The document kind by what the text is: markup (its root named) or the fixed-width file.
    if (texto.startsWith(QLatin1Char('<'))) {
        const XmlNode raiz = CarregarRaiz();
        XmlNode inf;
        // Three shapes are accepted: the ListaNfeServPrestado path, a root that is itself CompNfe
        // (how the provider passes each note of the services-taken query), and a CompNfe under
        // another root.
        if (const XmlNode l = filho(raiz, "ListaNfeServPrestado"))
            inf = filho(filho(filho(l, "CompNfeServPrestado"), "NfeServPrestado"), "InfNfeServPrestado");
        else if (raiz.hasLocalName("CompNfe"))
            inf = filho(filho(raiz, "Nfe"), "InfNFe");
        else
            inf = filho(filho(filho(raiz, "CompNfe"), "Nfe"), "InfNFe");
        // A break anywhere in the path ends here, so markup of another kind is refused instead of
        // leaving an empty note.
        if (!inf)
            throw EZUDaException(QStringLiteral("Arquivo XML vazio."));
        ok = LerXmlNfse(inf);
        // Released after LerXmlNfse has finished, as the nodes it reads belong to this document.
        FDocument.reset();
    } else {
        LerArquivoTexto(Arquivo);
    }
    TratarDiscriminacao(FNFSe.Servico.Discriminacao);
    return ok;
}

void TNFSeR_ISSBarueri::LerArquivoTexto(const QString& texto)
{
    TNFSe& n = FNFSe;
    // The empty marker is tested because QString::replace with an empty search text would insert a
    // line break around every character.
    const auto semQuebra = [&](QString s) {
        return FpQuebradeLinha.isEmpty() ? s : s.replace(FpQuebradeLinha, QStringLiteral("\r\n"));
    };
    for (const QString& linha : texto.split(QStringLiteral("\r\n"))) {
        if (linha.isEmpty())
            continue;
        switch (linha.at(0).toLatin1()) {
        case '1': {
            n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = pos(linha, 2, 8);
            const qsizetype i = linha.indexOf(QLatin1String("PMB002"));
            n.IdentificacaoRps.Numero = i < 0 ? linha.trimmed() : linha.mid(i + 6).trimmed();
            break;
        }
        case '2': {
            n.Numero = pos(linha, 7, 12);
            n.DataEmissao = aaaammdd(pos(linha, 13, 20));
            // The time is added only to a valid date; without one the emission stays at midnight.
            if (const QString h = pos(linha, 21, 26); !h.isEmpty() && n.DataEmissao.isValid())
                n.DataEmissao.setTime(QTime::fromString(h, QStringLiteral("HHmmss")));
            n.CodigoVerificacao = pos(linha, 27, 50);
            n.IdentificacaoRps.Serie = pos(linha, 51, 54);
            n.IdentificacaoRps.Numero = pos(linha, 55, 64);
            bool ok = false;
            n.TipoTributacaoRPS = FpAOwner.StrToTipoTributacaoRPS(ok, pos(linha, 65, 65));
            n.Servico.Valores.IssRetido = pos(linha, 66, 66) == u"S" ? TnfseSituacaoTributaria::stRetencao : TnfseSituacaoTributaria::stNormal;
            n.SituacaoNfse = pos(linha, 67, 67) == u"C" ? TStatusNFSe::snCancelado : TStatusNFSe::snNormal;
            // The presence of a date marks the cancellation as done. It is read apart from the
            // status letter at position 67, which sets SituacaoNfse.
            if (const QString c = pos(linha, 68, 75); !c.isEmpty()) {
                n.NfseCancelamento.Sucesso = true;
                n.NfseCancelamento.DataHora = aaaammdd(c);
            }
            TDadosTomador& t = n.Tomador;
            t.IdentificacaoTomador.CpfCnpj = pos(linha, 94, 107);
            t.RazaoSocial = pos(linha, 108, 207);
            t.Endereco.Endereco = pos(linha, 208, 307);
            t.Endereco.Numero = pos(linha, 308, 316);
            t.Endereco.Complemento = pos(linha, 317, 336);
            t.Endereco.Bairro = pos(linha, 337, 376);
            t.Endereco.xMunicipio = pos(linha, 377, 416);
            t.Endereco.UF = pos(linha, 417, 418);
            t.Endereco.CEP = pos(linha, 419, 426);
            t.Endereco.xPais = pos(linha, 427, 476);
            t.Contato.Email = pos(linha, 477, 628);
            // The 1000 places of the text, the width the remittance also gives it. The bar is
            // replaced here as a fixed character, whatever marker is configured.
            n.Servico.Discriminacao = pos(linha, 629, 1628).replace(QStringLiteral("|"), QStringLiteral("\r\n"));
            break;
        }
        case '3': {
            TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
            bool ok = false;
            const int q = pos(linha, 2, 7).toInt(&ok);
            // A quantity that is not a number counts as 1, which keeps the total below from
            // falling to zero; a written zero stays zero.
            i.Quantidade = Decimal(ok ? q : 1);
            const QString descricao = pos(linha, 8, 67);
            i.Descricao = semQuebra(descricao);
            n.Servico.Descricao = descricao;
            i.CodServ = pos(linha, 68, 76);
            n.Servico.CodigoMunicipio = i.CodServ;
            i.ValorUnitario = centavos(pos(linha, 77, 91));
            // The rate has two implied decimals, like an amount: 0500 gives 5.00.
            i.Aliquota = centavos(pos(linha, 92, 95));
            n.Servico.Valores.Aliquota = i.Aliquota;
            // Computed, not read: quantity 000003 and unit value 000000000001500 give 3 x 15.00 =
            // 45.00.
            i.ValorTotal = i.Quantidade * i.ValorUnitario;
            break;
        }
        case '4': {
            // In the return file the taxes come in type 4 and the item in type 3, whereas the
            // remittance sends its taxes in type 3. The amounts go to the note's values and, when
            // there is an item, to the first one as well.
            const QString codigo = pos(linha, 2, 3);
            const Decimal valor = centavos(pos(linha, 4, 18));
            TValores& v = n.Servico.Valores;
            // A value line before any item line still gives the note its value.
            TItemServicoCollectionItem* i = n.Servico.ItemServico.Count() > 0 ? &n.Servico.ItemServico[0] : nullptr;
            if (codigo == u"01") {
                v.ValorIr = valor;
                if (i)
                    i->ValorIRRF = valor;
            } else if (codigo == u"02") {
                v.ValorPis = valor;
                if (i)
                    i->ValorPIS = valor;
            } else if (codigo == u"03") {
                v.ValorCofins = valor;
                if (i)
                    i->ValorCOFINS = valor;
            } else if (codigo == u"04") {
                v.ValorCsll = valor;
                if (i)
                    i->ValorCSLL = valor;
            } else if (i) {
                i->ValorTotal = valor;
            }
            break;
        }
        default: break;
        }
    }
}

// Copies the note's data element into FNFSe. The order matters: ValoresNfe comes after the service
// block and replaces its Aliquota and ValorIss, and the cancellation comes last so that it can
// replace the normal status set at the start.
bool TNFSeR_ISSBarueri::LerXmlNfse(const XmlNode& ANode)
{
    TNFSe& n = FNFSe;
    n.SituacaoNfse = TStatusNFSe::snNormal;
    const auto semQuebra = [&](QString s) {
        return FpQuebradeLinha.isEmpty() ? s : s.replace(FpQuebradeLinha, QStringLiteral("\r\n"));
    };
    n.Numero = Texto(ANode, "NumeroNfe");
    n.SeriePrestacao = Texto(ANode, "SerieNfe");
    n.CodigoVerificacao = Texto(ANode, "CodigoVerificacao");
    n.DataEmissao = iso(Texto(ANode, "DataEmissao"));
    if (const XmlNode p = filho(ANode, "PrestadorServico")) {
        n.Prestador.RazaoSocial = Texto(p, "RazaoSocial");
        const XmlNode id = filho(p, "IdentificacaoPrestador");
        n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
        if (const XmlNode c = filho(id, "CpfCnpj"))
            n.Prestador.IdentificacaoPrestador.CpfCnpj = Texto(c, "Cnpj");
        const XmlNode e = filho(p, "Endereco");
        n.Prestador.Endereco.Endereco = Texto(e, "Endereco");
        n.Prestador.Endereco.Numero = Texto(e, "NumeroEndereco");
        n.Prestador.Endereco.Bairro = Texto(e, "Bairro");
        n.Prestador.Endereco.CEP = Texto(e, "Cep");
        n.Prestador.Endereco.UF = Texto(e, "Uf");
        n.Prestador.Endereco.xMunicipio = Texto(e, "Cidade");
    }
    XmlNode d = filho(filho(ANode, "DeclaracaoServicoPrestado"), "InfDeclaracaoServicoPrestado");
    // The declaration is known by two names; the second path is tried when the first is missing,
    // and without either the note is read without service and customer.
    if (!d)
        d = filho(filho(ANode, "DeclaracaoPrestacaoServico"), "InfDeclaracaoPrestacaoServico");
    if (d) {
        n.Competencia = iso(Texto(d, "Competencia"));
        if (const XmlNode r = filho(d, "Rps")) {
            n.DataEmissaoRps = iso(Texto(r, "DataEmissao"));
            n.IdentificacaoRps.Tipo = TTipoRPS::trRPS;
            n.IdentificacaoRps.Numero = Texto(filho(r, "IdentificacaoRps"), "Numero");
            n.IdentificacaoRps.Serie = Texto(filho(r, "IdentificacaoRps"), "Serie");
        }
        XmlNode s = filho(d, "ServicoPrestado");
        if (!s)
            s = filho(d, "Servico");
        if (s) {
            TDadosServico& sv = n.Servico;
            sv.CodigoMunicipio = Texto(s, "CodigoServico");
            sv.Descricao = semQuebra(Texto(s, "DescricaoServico"));
            sv.Discriminacao = semQuebra(Texto(s, "Discriminacao"));
            n.InformacoesComplementares = Texto(s, "ObservacaoLocalTributado");
            bool ok = false;
            // Converted when the element has text, so an absent one leaves the value the note
            // already had.
            if (const QString r = Texto(s, "IssRetido"); !r.isEmpty())
                sv.Valores.IssRetido = FpAOwner.StrToSituacaoTributaria(ok, r);
            // The amounts may stand in a group of their own or directly under the service; in the
            // second case v becomes the service node and the reads below stay the same.
            XmlNode v = filho(s, "ValoresServicoPrestado");
            if (!v)
                v = s;
            TValores& val = sv.Valores;
            val.ValorIss = Dec(v, "ValorIss");
            val.Aliquota = Dec(v, "Aliquota");
            val.ValorServicos = Dec(v, "ValorServicos");
            val.ValorPis = Dec(v, "ValorPis");
            val.ValorCofins = Dec(v, "ValorCofins");
            val.ValorIr = Dec(v, "ValorIr");
            val.ValorCsll = Dec(v, "ValorCsll");
            val.ValorTotalTributos = Dec(v, "ValTotTributos");
            // This total is summed here, not read from the XML: PIS 6.50, COFINS 30.00, IR 15.00
            // and CSLL 10.00 give 61.50 when ValorInss is zero.
            val.RetencoesFederais = val.ValorPis + val.ValorCofins + val.ValorInss + val.ValorIr + val.ValorCsll;
            if (const XmlNode f = filho(s, "Fatura")) {
                n.FormaPagamento = Int(f, "FormaPagamentoFatura");
                TParcelasCollectionItem& p = n.CondicaoPagamento.Parcelas.New();
                p.Parcela = Texto(f, "NumeroFatura");
                p.Valor = Dec(f, "ValorFatura");
            }
        }
        if (const XmlNode t = filho(d, "TomadorServico")) {
            TDadosTomador& tm = n.Tomador;
            tm.RazaoSocial = Texto(t, "RazaoSocial");
            const XmlNode id = filho(t, "IdentificacaoTomador");
            tm.IdentificacaoTomador.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
            if (const XmlNode c = filho(id, "CpfCnpj")) {
                tm.IdentificacaoTomador.CpfCnpj = Texto(c, "Cnpj");
                // The CNPJ has preference; the CPF is read when no CNPJ was found.
                if (tm.IdentificacaoTomador.CpfCnpj.isEmpty())
                    tm.IdentificacaoTomador.CpfCnpj = Texto(c, "Cpf");
            }
            tm.Contato.Email = Texto(filho(t, "Contato"), "Email");
            const XmlNode e = filho(t, "Endereco");
            tm.Endereco.Endereco = Texto(e, "Endereco");
            tm.Endereco.Numero = Texto(e, "NumeroEndereco");
            tm.Endereco.Complemento = Texto(e, "ComplementoEndereco");
            tm.Endereco.Bairro = Texto(e, "Bairro");
            tm.Endereco.CEP = Texto(e, "Cep");
            tm.Endereco.UF = Texto(e, "Uf");
            tm.Endereco.xMunicipio = Texto(e, "Cidade");
        }
        bool ok = false;
        if (const QString r = Texto(d, "RegimeEspecialTributacao"); !r.isEmpty())
            n.RegimeEspecialTributacao = FpAOwner.StrToRegimeEspecialTributacao(ok, r);
    }
    if (const XmlNode v = filho(ANode, "ValoresNfe")) {
        TValores& val = n.Servico.Valores;
        val.BaseCalculo = Dec(v, "BaseCalculo");
        val.Aliquota = Dec(v, "Aliquota");
        val.ValorIss = Dec(v, "ValorIss");
        val.ValorLiquidoNfse = Dec(v, "ValorLiquidoNfe");
        // Uses ValorServicos from the service block, which is why this group has to be read after
        // it.
        val.ValorTotalNotaFiscal = val.ValorServicos - val.DescontoCondicionado - val.DescontoIncondicionado;
    }
    if (const XmlNode c = filho(ANode, "CancelamentoNFe")) {
        n.NfseCancelamento.Sucesso = false;
        // The group alone does not cancel the note: without DataCancelamento the status stays
        // normal and Sucesso false.
        if (const QString dc = Texto(c, "DataCancelamento"); !dc.isEmpty()) {
            n.NfseCancelamento.Sucesso = true;
            n.NfseCancelamento.DataHora = iso(dc);
            n.MotivoCancelamento = Texto(c, "MotivoCancelamento");
            n.SituacaoNfse = TStatusNFSe::snCancelado;
        }
    }
    LerCampoLink();
    return true;
}

} // namespace kiv::fiscal::nfse
