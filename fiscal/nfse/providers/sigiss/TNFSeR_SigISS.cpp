/*
 * Turns one SigISS XML document into the fields of FNFSe, whether it holds an RPS, a note the
 * service returned or the mirror of a note. LerXml picks the reader by the root's local name, and
 * the three readers fill the same FNFSe through the base class's node helpers. Afterwards the
 * description gets one last treatment and the parsed document is dropped. A missing group ends a
 * reader early without counting as a failure, so a true result does not mean that the fields were
 * filled.
 */
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/ZUDaNFSeXConversao.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/sigiss/TNFSeSigISS.h"

namespace kiv::fiscal::nfse {

using rps::Digitos;

namespace {

// Day, month and year as numbers: no locale decides their order.
QDateTime dataDasPartes(const QString& dia, const QString& mes, const QString& ano)
{
    // toInt gives 0 for blank or non-numeric text and QDate rejects a zero part, so an incomplete
    // set ends as a null date. "5", "3" and "2024" give 5 March 2024 at midnight; "31", "2" and
    // "2024" give no date.
    const QDate d(ano.toInt(), mes.toInt(), dia.toInt());
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

// "dd/MM/yyyy" or "yyyy-MM-dd" (what the service writes); any other text is not guessed at.
QDateTime dataDeTexto(const QString& texto)
{
    // Eleven characters leave room for one leading blank or for the separator before a time: "
    // 05/03/2024 10:20" becomes " 05/03/2024" and is then trimmed, while "2024-03-05T10:20" loses
    // its "T" in the cut to ten below.
    const QString t = texto.left(11).trimmed();
    for (const char* formato : {"dd/MM/yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(t.left(10), QString::fromLatin1(formato));
        if (d.isValid())
            return QDateTime(d, QTime(0, 0));
    }
    return {};
}

} // namespace

// Undoes the line marker the writer puts in free text: with "|" as the marker, "a|b" comes back as
// two lines. The marker is tested first because replacing an empty text would insert a line end
// between all the characters.
QString TNFSeR_SigISS::TextoLinhas(const XmlNode& pai, const char* nome)
{
    QString s = Texto(pai, nome);
    if (!FpQuebradeLinha.isEmpty())
        s.replace(FpQuebradeLinha, QStringLiteral("\r\n"));
    return s;
}

Decimal TNFSeR_SigISS::Valor(const XmlNode& pai, const char* nome) { return Dec(pai, nome); }

bool TNFSeR_SigISS::LerXml()
{
    const XmlNode raiz = CarregarRaiz();
    // The kind by the root's name: the layout's own document, the mirror, or a note the service returned.
    if (raiz.hasLocalName("GerarNota"))
        tpXML = TtpXML::txmlRPS;
    else if (raiz.hasLocalName("EspelhoNfse"))
        tpXML = TtpXML::txmlEspelho;
    else
        tpXML = TtpXML::txmlNFSe;
    // Kept in the note too, so that code holding only FNFSe can tell which kind of document filled
    // it.
    FNFSe.tpXML = tpXML;
    switch (tpXML) {
    case TtpXML::txmlRPS: LerXmlRps(raiz); break;
    case TtpXML::txmlEspelho: LerXmlEspelho(raiz); break;
    default: LerXmlNfse(raiz); break;
    }
    // Has to follow the reader, which is what fills Discriminacao, each kind of document from an
    // element of its own.
    TratarDiscriminacao(FNFSe.Servico.Discriminacao);
    // What is needed has been copied to FNFSe by now; raiz comes from this document and must not
    // be used past this point.
    FDocument.reset();
    return true;
}

bool TNFSeR_SigISS::LerXmlRps(const XmlNode& no)
{
    TDadosPrestador& p = FNFSe.Prestador;
    TDadosServico& s = FNFSe.Servico;
    TValores& v = s.Valores;
    // These four values stand only when "DescricaoRps" is absent: when it is present, the same
    // fields are assigned again from it below.
    if (const XmlNode d = Filho(no, "DadosPrestador")) {
        p.crc = Texto(d, "crc");
        p.crc_estado = Texto(d, "crc_estado");
        p.IdentificacaoPrestador.CpfCnpj = Texto(d, "cnpj");
        v.AliquotaSN = Valor(d, "aliquota_simples");
    }
    const XmlNode d = Filho(no, "DescricaoRps");
    if (!d)
        return true;
    p.crc = Texto(d, "crc");
    p.crc_estado = Texto(d, "crc_estado");
    p.IdentificacaoPrestador.CpfCnpj = Texto(d, "cnpj");
    p.IdentificacaoPrestador.InscricaoMunicipal = Texto(d, "ccm");
    v.AliquotaSN = Valor(d, "aliquota_simples");
    FNFSe.id_sis_legado = Int(d, "id_sis_legado");
    bool ok = false;
    FNFSe.SituacaoTrib = FpAOwner.StrToSituacaoTrib(ok, Texto(d, "situacao"));
    s.Discriminacao = TextoLinhas(d, "descricaoNF");
    s.CodigoNBS = Texto(d, "dps_serv_cnbs");
    FNFSe.infNFSe.xNBS = Texto(d, "xnbs");
    // The code as written: read as a number it would lose its leading zeros.
    s.ItemListaServico = Texto(d, "servico");
    // The names this layout's writers give, then those of the older documents.
    s.MunicipioIncidencia = Int(d, Filho(d, "cod_municipio_incidencia") ? "cod_municipio_incidencia" : "codigo_cidade_local_servico");
    // The base writer puts this city in "cod_outro_municipio" and the 1.03 writer in
    // "cod_municipio_prestacao_servico"; the second name is tried when the first gives no text.
    s.CodigoMunicipio = Texto(d, "cod_outro_municipio");
    if (s.CodigoMunicipio.isEmpty())
        s.CodigoMunicipio = Texto(d, "cod_municipio_prestacao_servico");
    v.ValorServicos = Valor(d, "valor");
    v.BaseCalculo = Valor(d, "base");
    // Of the two writers only the 1.03 one emits "aliquota"; the base one sends
    // "aliquota_simples", read above into another field.
    v.Aliquota = Valor(d, "aliquota");
    v.ValorIssRetido = Valor(d, "retencao_iss");
    // Takes the first name that exists as an element, not the first with an amount: with "inss" at
    // 0 and "valor_inss" at 50, the result is 0. The writers differ here too, "irrf" in the base
    // layout and "ir" in 1.03.
    const auto valor = [&](std::initializer_list<const char*> nomes) {
        for (const char* n : nomes)
            if (Filho(d, n))
                return Valor(d, n);
        return Decimal();
    };
    v.ValorInss = valor({"inss", "valor_inss"});
    v.ValorIr = valor({"irrf", "ir", "valor_ir"});
    v.ValorPis = valor({"pis", "valor_pis"});
    v.ValorCofins = valor({"cofins", "valor_cofins"});
    v.ValorCsll = valor({"csll", "valor_csll"});

    TDadosTomador& t = FNFSe.Tomador;
    t.IdentificacaoTomador.Tipo = FpAOwner.StrToTipoPessoa(ok, Texto(d, "tomador_tipo"));
    t.IdentificacaoTomador.CpfCnpj = Texto(d, "tomador_cnpj");
    t.IdentificacaoTomador.InscricaoEstadual = Texto(d, "tomador_ie");
    t.IdentificacaoTomador.InscricaoMunicipal = Texto(d, "tomador_im");
    t.Contato.Email = Texto(d, "tomador_email");
    t.Contato.Telefone = Texto(d, "tomador_fone");
    t.RazaoSocial = Texto(d, "tomador_razao");
    t.NomeFantasia = Texto(d, "tomador_fantasia");
    TEndereco& e = t.Endereco;
    e.Endereco = Texto(d, "tomador_endereco");
    e.Numero = Texto(d, "tomador_numero");
    e.Complemento = Texto(d, "tomador_complemento");
    e.Bairro = Texto(d, "tomador_bairro");
    e.CEP = Texto(d, "tomador_CEP");
    e.CodigoMunicipio = Texto(d, "tomador_cod_cidade");
    QString uf;
    // The RPS carries only the city's code, so the city's name and the state come from the lookup.
    // The state goes through a local variable so that one already set in the note is not
    // overwritten.
    ObterCidadeUF(Digitos(e.CodigoMunicipio).toInt(), uf, e.xMunicipio);
    if (e.UF.isEmpty())
        e.UF = uf;
    FNFSe.IdentificacaoRps.Numero = Texto(d, "rps_num");
    FNFSe.IdentificacaoRps.Serie = Texto(d, "rps_serie");
    // An RPS without a valid date stays without one (never today's).
    FNFSe.DataEmissaoRps = dataDasPartes(Texto(d, "rps_dia"), Texto(d, "rps_mes"), Texto(d, "rps_ano"));
    return true;
}

bool TNFSeR_SigISS::LerXmlNfse(const XmlNode& raiz)
{
    // The fields may sit in a "DadosNota" group or directly under the root; from here on d stands
    // for whichever of the two holds them.
    const XmlNode dn = Filho(raiz, "DadosNota");
    const XmlNode d = dn ? dn : raiz;
    FNFSe.SituacaoNfse = TStatusNFSe::snNormal;
    // The moment of reading, not a date of the document: reading the same note twice gives two
    // values. The mirror's reader uses the issue date instead.
    FNFSe.dhRecebimento = QDateTime::currentDateTime();
    FNFSe.id_sis_legado = Int(d, "id_sis_legado");
    FNFSe.CodigoVerificacao = Texto(d, "autenticidade");
    FNFSe.Numero = Texto(d, "nota");
    // Dropping the separators lets one format serve several spellings: "2024-03-05 10:20:30" and
    // "2024-03-05T10:20:30" both become "20240305102030". A text without a time has fewer than 14
    // digits and leaves the issue date null.
    const QString conv = Digitos(Texto(d, "dt_conversao"));
    const QDateTime dc = QDateTime::fromString(conv.left(14), QStringLiteral("yyyyMMddHHmmss"));
    FNFSe.DataEmissao = dc.isValid() ? dc : QDateTime();
    FNFSe.DataEmissaoRps = dataDeTexto(Texto(d, "emissao_rps"));
    // A link escaped twice still shows "&amp;" after parsing, which would break the separation of
    // its parameters.
    FNFSe.Link = Texto(d, "LinkImpressao").replace(QLatin1String("&amp;"), QLatin1String("&"));
    const QString status = Texto(d, "StatusNFe");
    // The status comes either as a word or as a code, compared exactly; other texts leave the
    // normal status set above.
    if (status == u"Cancelada" || status == u"2")
        FNFSe.SituacaoNfse = TStatusNFSe::snCancelado;
    // Only a note that says so is of the Simples Nacional.
    const QString simples = Texto(d, "OpcaoSimples").toUpper();
    if (simples == u"NAO")
        FNFSe.OptanteSimplesNacional = TnfseSimNao::snNao;
    else if (simples == u"SIM")
        FNFSe.OptanteSimplesNacional = TnfseSimNao::snSim;

    TValoresNfse& vn = FNFSe.ValoresNfse;
    vn.ValorLiquidoNfse = Valor(d, "valor");
    vn.BaseCalculo = Valor(d, "base");
    vn.Aliquota = Valor(d, "aliquota_atividade");
    vn.ValorIss = Valor(d, "iss");
    TDadosServico& s = FNFSe.Servico;
    s.ItemListaServico = Texto(d, "servico");
    s.xItemListaServico = ObterDescricaoServico(s.ItemListaServico);
    s.Discriminacao = TextoLinhas(d, "descricao");
    TValores& v = s.Valores;
    // The note has a single "valor", which serves as both the net and the service amount. The
    // "base" element stays in ValoresNfse alone, while the base kept here is the full amount.
    v.ValorServicos = vn.ValorLiquidoNfse;
    v.BaseCalculo = v.ValorServicos;
    v.Aliquota = vn.Aliquota;
    v.ValorIss = vn.ValorIss;
    // A note that does not say whether the ISS was withheld is not read as withheld.
    const QString retido = Texto(d, "ISSRetido");
    if (retido.isEmpty()) {
        v.IssRetido = TnfseSituacaoTributaria::stNenhum;
    } else if (retido == u"NAO") {
        v.IssRetido = TnfseSituacaoTributaria::stNormal;
    } else {
        // Any text other than "NAO" counts as withheld, and the same element is then read as the
        // withheld amount.
        v.IssRetido = TnfseSituacaoTributaria::stRetencao;
        v.ValorIssRetido = Valor(d, "ISSRetido");
    }
    // Comes after the ISS branch because the net below needs ValorIssRetido. With services of
    // 1000.00, 50.00 of ISS withheld and the other amounts zero, the net is 950.00 and the total
    // stays 1000.00, since only discounts lower the total.
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    v.ValorLiquidoNfse = v.ValorServicos
                         - (v.RetencoesFederais + v.ValorDeducoes + v.ValorIssRetido + v.DescontoCondicionado
                            + v.DescontoIncondicionado);
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;

    TDadosPrestador& p = FNFSe.Prestador;
    p.RazaoSocial = Texto(d, "prestador_razao");
    p.Endereco.Endereco = Texto(d, "prestador_endereco");
    p.Endereco.Numero = Texto(d, "prestador_numero");
    p.Endereco.Complemento = Texto(d, "prestador_complemento");
    p.Endereco.Bairro = Texto(d, "prestador_bairro");
    p.Endereco.xMunicipio = Texto(d, "prestador_cidade");
    p.Endereco.UF = Texto(d, "prestador_estado");
    p.Endereco.CEP = Texto(d, "prestador_cep");
    p.Contato.Email = Texto(d, "prestador_email");

    TDadosTomador& t = FNFSe.Tomador;
    t.RazaoSocial = Texto(d, "razao_tomador");
    t.IdentificacaoTomador.CpfCnpj = Texto(d, "cnpj_tomador");
    t.Endereco.Endereco = Texto(d, "endereco_tomador");
    t.Endereco.Numero = Texto(d, "numero_tomador");
    t.Endereco.Complemento = Texto(d, "complemento_tomador");
    t.Endereco.Bairro = Texto(d, "bairro_tomador");
    t.Endereco.xMunicipio = Texto(d, "cidade_tomador");
    t.Endereco.UF = Texto(d, "estado_tomador");
    t.Endereco.CEP = Texto(d, "cep_tomador");
    t.Contato.Email = Texto(d, "email_tomador");
    return true;
}

bool TNFSeR_SigISS::LerXmlEspelho(const XmlNode& raiz)
{
    const XmlNode nfse = Filho(raiz, "Nfse");
    if (!nfse)
        return true;
    // Each part is read when present: a mirror without one of them keeps what the other gave.
    if (const XmlNode id = Filho(nfse, "IdentificacaoNfse")) {
        // A mirror has no separate time of receipt, so the issue date fills both fields.
        FNFSe.DataEmissao = Data(id, "DataEmissao");
        FNFSe.dhRecebimento = FNFSe.DataEmissao;
        FNFSe.Numero = Texto(id, "Numero");
        FNFSe.CodigoVerificacao = Texto(id, "CodigoVerificacao");
        FNFSe.Link = Texto(id, "LinkImpressao").replace(QLatin1String("&amp;"), QLatin1String("&"));
        // "1" is a valid note; a mirror without a status is not read as cancelled.
        const QString status = Texto(id, "StatusNfse");
        FNFSe.SituacaoNfse = status.isEmpty() || status == u"1" ? TStatusNFSe::snNormal : TStatusNFSe::snCancelado;
    }
    const XmlNode d = Filho(nfse, "DadosNfse");
    if (!d)
        return true;
    TDadosPrestador& p = FNFSe.Prestador;
    p.RazaoSocial = Texto(d, "PrestadorRazaoSocial");
    p.NomeFantasia = Texto(d, "PrestadorNomeFantasia");
    p.IdentificacaoPrestador.InscricaoMunicipal = Texto(d, "PrestadorInscricaoMunicipal");
    p.IdentificacaoPrestador.CpfCnpj = Texto(d, "PrestadorCnpj");
    p.IdentificacaoPrestador.InscricaoEstadual = Texto(d, "PrestadorInscricaoEstadual");
    // One routine for both parties, whose elements differ only in their prefix. The seven names
    // are plain texts passed by position, so a swapped pair compiles and fills the wrong fields.
    const auto endereco = [&](TEndereco& e, const char* rua, const char* numero, const char* compl_, const char* bairro,
                              const char* municipio, const char* uf, const char* cep) {
        e.Endereco = Texto(d, rua);
        e.Numero = Texto(d, numero);
        e.Complemento = Texto(d, compl_);
        e.Bairro = Texto(d, bairro);
        e.CodigoMunicipio = Texto(d, municipio);
        e.UF = Texto(d, uf);
        e.CEP = Texto(d, cep);
        QString ufTabela;
        // The city's name is taken from the lookup by code; the state written in the mirror wins
        // over the looked-up one.
        ObterCidadeUF(Digitos(e.CodigoMunicipio).toInt(), ufTabela, e.xMunicipio);
        if (e.UF.isEmpty())
            e.UF = ufTabela;
    };
    endereco(p.Endereco, "PrestadorEndereco", "PrestadorNumero", "PrestadorComplemento", "PrestadorBairro",
             "PrestadorCodigoMunicipio", "PrestadorUf", "PrestadorCep");

    TValoresNfse& vn = FNFSe.ValoresNfse;
    vn.ValorLiquidoNfse = Valor(d, "ValorLiquidoNfse");
    vn.BaseCalculo = Valor(d, "BaseCalculo");
    vn.Aliquota = Valor(d, "Aliquota");
    vn.ValorIss = Valor(d, "ValorIss");
    TDadosServico& s = FNFSe.Servico;
    s.Discriminacao = TextoLinhas(d, "Discriminacao");
    TValores& v = s.Valores;
    v.ValorServicos = Valor(d, "ValorServicos");
    v.BaseCalculo = vn.BaseCalculo;
    v.Aliquota = vn.Aliquota;
    v.ValorIss = vn.ValorIss;
    v.ValorIr = Valor(d, "ValorIr");
    v.ValorPis = Valor(d, "ValorPis");
    v.ValorCofins = Valor(d, "ValorCofins");
    v.ValorCsll = Valor(d, "ValorCsll");
    v.ValorInss = Valor(d, "ValorInss");
    const QString retido = Texto(d, "IssRetido");
    // An absent flag, "false" and any other text are three different answers: not stated, not
    // withheld and withheld.
    v.IssRetido = retido.isEmpty()       ? TnfseSituacaoTributaria::stNenhum
                  : retido == u"false" ? TnfseSituacaoTributaria::stNormal
                                       : TnfseSituacaoTributaria::stRetencao;
    // The mirror states its net, so it is copied here, whereas LerXmlNfse has to work it out.
    v.ValorLiquidoNfse = vn.ValorLiquidoNfse;
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;

    TDadosTomador& t = FNFSe.Tomador;
    t.RazaoSocial = Texto(d, "TomadorRazaoSocial");
    // No trade name is read for the customer, so the legal name fills both fields.
    t.NomeFantasia = t.RazaoSocial;
    t.IdentificacaoTomador.CpfCnpj = Texto(d, "TomadorCpfCnpj");
    t.IdentificacaoTomador.InscricaoEstadual = Texto(d, "TomadorInscricaoEstadual");
    t.IdentificacaoTomador.InscricaoMunicipal = Texto(d, "TomadorInscricaoMunicipal");
    endereco(t.Endereco, "TomadorEndereco", "TomadorNumero", "TomadorComplemento", "TomadorBairro", "TomadorCodigoMunicipio",
             "TomadorUf", "TomadorCep");
    FNFSe.OutrasInformacoes = TextoLinhas(d, "Observacoes");
    // Only the exact text "true" marks the issuer as an opting one; an absent element gives snNao,
    // unlike LerXmlNfse, which leaves the field alone.
    FNFSe.OptanteSimplesNacional = Texto(d, "OptanteSimplesNacional") == u"true" ? TnfseSimNao::snSim : TnfseSimNao::snNao;
    return true;
}

} // namespace kiv::fiscal::nfse
