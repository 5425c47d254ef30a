#include "fiscal/base/ZUDaFormatacao.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/webfisco/TNFSeWebFisco.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;
using rps::Digitos;
using rps::qv;

namespace {

constexpr const char* kXsi = "http://www.w3.org/2001/XMLSchema-instance";
constexpr const char* kXsd = "http://www.w3.org/2001/XMLSchema";

QString data(const QDateTime& d) { return d.isValid() && !d.isNull() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }
QByteArray nome(const char* prefixo, int i) { return QByteArray(prefixo) + QByteArray::number(i); }
QString numero(int v, int casas) { return QString::number(v).rightJustified(casas, QLatin1Char('0')); }
template <class E>
int ordinal(E e)
{
    return static_cast<int>(e);
}

} // namespace

XmlNode TNFSeW_WebFisco::IniciarEnvNfe()
{
    Configuracao();
    ListaDeAlertas().clear();
    FDocument = std::make_unique<XmlDocument>();
    XmlNode raiz = CreateElement(QStringLiteral("EnvNfe"));
    // The envelope declares them too; here the document stands on its own (the RPS file saved).
    raiz.setAttribute(QStringLiteral("xmlns:xsi"), QString::fromLatin1(kXsi));
    raiz.setAttribute(QStringLiteral("xmlns:xsd"), QString::fromLatin1(kXsd));
    FDocument->setRoot(raiz);
    return raiz;
}

void TNFSeW_WebFisco::Campo(XmlNode& raiz, T tipo, const char* tag, int min, int max, const QVariant& valor)
{
    Anexar(raiz, AddNode(tipo, QStringLiteral("#1"), QString::fromLatin1(tag), qint16(min), qint16(max), 1, valor, {}, true,
                         QStringLiteral("xsi:type=xsd:string")));
}

TNFSeW_WebFisco::Derivados TNFSeW_WebFisco::Derivar() const
{
    Derivados d;
    d.simples = FNFSe.OptanteSimplesNacional == TnfseSimNao::snSim;
    const QString pais = FNFSe.Tomador.Endereco.xPais.trimmed().toUpper();
    d.localidade = pais.isEmpty() ? QStringLiteral("NAOINFORMADO")
                   : (pais == u"BR" || pais == u"BRASIL" || pais == u"BRAZIL") ? QStringLiteral("BR")
                                                                                : QStringLiteral("EXTERIOR");
    if (d.localidade == u"EXTERIOR")
        d.nif = FNFSe.Tomador.IdentificacaoTomador.Nif.trimmed().isEmpty() ? QStringLiteral("0") : QStringLiteral("1");
    d.pais = pais.size() == 2 ? pais : QString();
    return d;
}

// The login goes only to production; homologation opens with the fixed "prf".
void TNFSeW_WebFisco::Acesso(XmlNode& raiz)
{
    const bool producao = Ambiente == TZUDaTipoAmbiente::taProducao;
    if (producao) {
        Campo(raiz, T::tcStr, "usuario", 1, 6, Usuario);
        Campo(raiz, T::tcStr, "pass", 1, 6, Senha);
    }
    Campo(raiz, T::tcStr, "prf", 1, 18, producao ? FormatarCNPJ(CNPJPrefeitura) : QStringLiteral("00.000.000/0000-00"));
    Campo(raiz, T::tcStr, "usr", 1, 18, FormatarCNPJouCPF(FNFSe.Prestador.IdentificacaoPrestador.CpfCnpj));
    Campo(raiz, T::tcStr, "ctr", 1, 8, FNFSe.IdentificacaoRps.Numero);
}

QString TNFSeW_WebFisco::DocumentoTomador(const Derivados& d) const
{
    if (d.localidade == u"BR")
        return FormatarCNPJouCPF(FNFSe.Tomador.IdentificacaoTomador.CpfCnpj);
    if (d.localidade == u"EXTERIOR" && d.nif == u"1")
        return FNFSe.Tomador.IdentificacaoTomador.Nif.trimmed();
    return {};
}

QString TNFSeW_WebFisco::MotivoNif(const Derivados& d) const
{
    return d.localidade == u"EXTERIOR" && d.nif == u"0" ? NaoNIFToStr(FNFSe.Tomador.IdentificacaoTomador.cNaoNIF) : QString();
}

bool TNFSeW_WebFisco::GerarXml()
{
    XmlNode r = IniciarEnvNfe();
    const TNFSe& n = FNFSe;
    const TDadosTomador& t = n.Tomador;
    const TDadosServico& s = n.Servico;
    const TValores& v = s.Valores;
    const Derivados d = Derivar();
    const bool br = d.localidade == u"BR";
    const bool exterior = d.localidade == u"EXTERIOR";
    const auto texto = [&](const char* tag, int min, int max, const QString& valor) { Campo(r, T::tcStr, tag, min, max, valor); };
    const auto dec = [&](const char* tag, int max, const Decimal& valor) { Campo(r, T::tcDe2, tag, 1, max, qv(valor)); };
    // A value written only when above zero; else an empty element.
    const auto positivo = [&](const char* tag, int max, const Decimal& valor) {
        if (valor > Decimal())
            dec(tag, max, valor);
        else
            texto(tag, 1, max, {});
    };

    Acesso(r);
    texto("cnpjcpfnif", 9, 18, DocumentoTomador(d));
    texto("cnpjcpfnifnome", 1, 60, t.RazaoSocial);
    texto("ie", 1, 20, t.IdentificacaoTomador.InscricaoEstadual);
    texto("im", 1, 15, t.IdentificacaoTomador.InscricaoMunicipal);
    texto("lgr", 1, 60, t.Endereco.Endereco);
    texto("num", 1, 6, t.Endereco.Numero);
    texto("cpl", 1, 20, t.Endereco.Complemento);
    texto("bai", 1, 40, t.Endereco.Bairro);
    texto("cid", 1, 4, br ? t.Endereco.xMunicipio : QString());
    texto("est", 1, 2, br ? t.Endereco.UF : QString());
    texto("cep", 1, 8, Digitos(t.Endereco.CEP));
    texto("fon", 1, 12, t.Contato.Telefone);
    texto("mail", 1, 50, t.Contato.Email);
    Campo(r, T::tcDatVcto, "dataemissao", 1, 10, qv(n.DataEmissao));
    texto("localestab", 2, 12, d.localidade);
    texto("nifinf", 1, 1, d.nif);
    texto("nifmotivo", 1, 1, MotivoNif(d));
    texto("pais", 1, 2, exterior ? d.pais : QString());
    texto("epr", 1, 60, exterior ? t.Endereco.UF : QString());

    const TParcelasCollection& parcelas = n.CondicaoPagamento.Parcelas;
    for (int i = 1; i <= 6; ++i) {
        const bool existe = i <= parcelas.Count();
        const QByteArray f = "f" + QByteArray::number(i);
        const QByteArray fn = f + "n", fd = f + "d", fv = f + "v";
        texto(fn.constData(), 1, 15, existe ? parcelas[i - 1].Parcela : QString());
        if (existe && parcelas[i - 1].DataVencimento.isValid())
            Campo(r, T::tcDatVcto, fd.constData(), 1, 10, qv(parcelas[i - 1].DataVencimento));
        else
            texto(fd.constData(), 1, 10, {});
        if (existe && parcelas[i - 1].Valor > Decimal())
            dec(fv.constData(), 12, parcelas[i - 1].Valor);
        else
            texto(fv.constData(), 1, 12, {});
    }
    const TItemServicoCollection& itens = s.ItemServico;
    for (int i = 1; i <= 3; ++i)
        texto(nome("item", i).constData(), 1, 5, i <= itens.Count() ? itens[i - 1].ItemListaServico : QString());
    for (int i = 1; i <= 3; ++i)
        Campo(r, T::tcDe2, nome("aliq", i).constData(), 1, 5,
              qv(i <= itens.Count() ? itens[i - 1].Aliquota : Decimal()));
    for (int i = 1; i <= 3; ++i)
        dec(nome("val", i).constData(), 12, i <= itens.Count() ? itens[i - 1].ValorUnitario : Decimal());
    texto("codnbs", 1, 9, s.CodigoNBS);
    texto("clatribscbs", 1, 6, s.cClassTrib);
    QString cst = NFSeCSTPisToStr(v.CSTPis).trimmed();
    if (cst.isEmpty())
        cst = QStringLiteral("00");
    texto("sittribpiscofins", 2, 2, cst);
    texto("tipretpiscofins", 1, 1, tpRetPisCofinsToStr(v.tpRetPisCofins));
    texto("loc", 1, 4, n.Prestador.Endereco.CodigoMunicipio != QString::number(s.MunicipioIncidencia) ? s.CodigoMunicipio : QStringLiteral("0000"));
    texto("impret", 1, 3, v.IssRetido == TnfseSituacaoTributaria::stRetencao ? QStringLiteral("SIM") : QStringLiteral("NAO"));
    texto("txt", 1, 720, itens.Count() > 0 ? itens[0].Descricao : QString());
    for (const char* tag : {"impfederal", "impestadual", "impmunicipal"}) {
        if (d.simples)
            texto(tag, 1, 4, {});
        else
            Campo(r, T::tcDe2, tag, 1, 4, qv(Decimal()));
    }
    dec("val", 12, v.ValorServicos);
    dec("valtrib", 12, v.ValorServicos);
    dec("iss", 12, v.ValorIss);
    dec("issret", 12, v.ValorIssRetido);
    dec("issrec", 12, v.ValorIss - v.ValorIssRetido);
    dec("liqpag", 12, v.ValorServicos - v.DescontoIncondicionado - v.DescontoCondicionado - v.OutrosDescontos - v.ValorIssRetido);
    dec("desci", 12, v.DescontoIncondicionado);
    dec("desco", 12, v.DescontoCondicionado);
    positivo("binss", 12, v.tribFed.vBCPCP);
    positivo("birrf", 12, v.tribFed.vBCPIRRF);
    positivo("bcsll", 12, v.tribFed.vBCCSLL);
    positivo("airrf", 6, v.AliquotaIr);
    positivo("irrf", 12, v.ValorIr);
    positivo("acsll", 6, v.AliquotaCsll);
    positivo("csll", 12, v.ValorCsll);
    positivo("ainss", 6, v.AliquotaInss);
    positivo("inss", 12, v.ValorInss);
    const bool pisCofins = cst != u"00";
    const std::pair<const char*, std::pair<int, Decimal>> pc[] = {
        {"bpis", {12, Decimal()}}, {"apis", {6, v.AliquotaPis}},      {"pis", {12, v.ValorPis}},
        {"bcofins", {12, Decimal()}}, {"acofins", {6, v.AliquotaCofins}}, {"cofins", {12, v.ValorCofins}}};
    for (const auto& [tag, valor] : pc) {
        if (pisCofins)
            dec(tag, valor.first, valor.second);
        else
            texto(tag, 1, valor.first, {});
    }
    for (int i = 4; i <= 8; ++i)
        texto(nome("item", i).constData(), 1, 5, {});
    for (int i = 4; i <= 8; ++i)
        Campo(r, T::tcDe2, nome("aliq", i).constData(), 1, 5, qv(Decimal()));
    for (int i = 4; i <= 8; ++i)
        Campo(r, T::tcDe2, nome("val", i).constData(), 1, 5, qv(Decimal()));
    for (int i = 1; i <= 8; ++i)
        texto(nome("iteser", i).constData(), 1, 5, i == 1 && d.simples ? s.ItemListaServico : QString());
    for (int i = 1; i <= 8; ++i)
        Campo(r, T::tcDe2, nome("alqser", i).constData(), 1, 5, qv(i == 1 && d.simples ? v.Aliquota : Decimal()));
    for (int i = 1; i <= 8; ++i)
        dec(nome("valser", i).constData(), 12, i == 1 && d.simples ? v.ValorServicos : Decimal());
    const QString paisLoc = s.xPais.trimmed().toUpper();
    texto("paisloc", 1, 2, paisLoc.size() == 2 ? paisLoc : QStringLiteral("BR"));
    dec("ssrecbr", 12, d.simples ? n.Prestador.ValorReceitaBruta : Decimal());
    texto("ssusr", 1, 3, d.simples ? QStringLiteral("SIM") : QStringLiteral("NAO"));
    texto("ssanexo", 1, 15, d.simples ? n.Prestador.Anexo : QString());
    texto("ssdtini", 1, 10, d.simples ? data(n.Prestador.DataInicioAtividade) : QStringLiteral(" "));
    texto("percded", 1, 6, {});
    if (v.AliquotaDeducoes > Decimal())
        Campo(r, T::tcDe2, "per2", 1, 5, qv(v.AliquotaDeducoes));
    else
        texto("per2", 1, 5, {});
    const TDadosConstrucaoCivil& o = n.ConstrucaoCivil;
    Campo(r, T::tcInt, "infobrasopcao", 1, 1, o.infobrasopcao);
    texto("infobrascodobra", 1, 30, o.CodigoObra);
    texto("infobrasim", 1, 30, o.inscImobFisc);
    texto("ccib", 1, 8, numero(o.Cib, 8));
    texto("infobrascep", 1, 8, Digitos(o.Endereco.CEP));
    texto("infobrasmunicipio", 1, 4, o.Endereco.CodigoMunicipio);
    texto("infobrasufproviciaregiao", 1, 60, o.Endereco.UF);
    texto("infobraslogradouro", 1, 60, o.Endereco.Endereco);
    texto("infobrasnumero", 1, 6, o.Endereco.Numero);
    texto("infobrascomplemento", 1, 20, o.Endereco.Complemento);
    texto("infobrasbairro", 1, 40, o.Endereco.Bairro);
    const TEvento& e = s.Evento;
    Campo(r, T::tcInt, "infoatividadeeventoopcao", 1, 1, e.infoatividadeeventoopcao);
    texto("infoatividadeeventodatainicial", 1, 10, data(e.dtIni));
    texto("infoatividadeeventodatafinal", 1, 10, data(e.dtFim));
    texto("infoatividadeeventodescricao", 1, 255, e.xNome);
    texto("infoatividadeeventoidentificacao", 1, 30, e.idAtvEvt);
    texto("infoatividadeeventocep", 1, 8, Digitos(e.Endereco.CEP));
    texto("infoatividadeeventomunicipio", 1, 4, e.Endereco.CodigoMunicipio);
    texto("infoatividadeeventoufregiaoestado", 1, 60, e.Endereco.UF);
    texto("infoatividadeeventologradouro", 1, 60, e.Endereco.Endereco);
    texto("infoatividadeeventonumero", 1, 6, e.Endereco.Numero);
    texto("infoatividadeeventocomplemento", 1, 20, e.Endereco.Complemento);
    texto("infoatividadeeventobairro", 1, 40, e.Endereco.Bairro);
    const TComExterior& c = s.comExt;
    texto("infocomextmodoprest", 1, 1, QString::number(ordinal(c.mdPrestacao)));
    texto("infocomextvinculo", 1, 1, QString::number(ordinal(c.vincPrest)));
    texto("infocomextmoeda_codigo", 1, 3, numero(c.tpMoeda, 3));
    dec("infocomextvlrmoeda", 12, c.vServMoeda);
    texto("infocomextmecprest", 1, 2, numero(ordinal(c.mecAFComexP), 2));
    texto("infocomextmectomador", 1, 2, numero(ordinal(c.mecAFComexT), 2));
    texto("vincopemovtempbens", 1, 1, QString::number(ordinal(c.movTempBens)));
    texto("didsidadri", 1, 12, c.nDI);
    texto("reaverb", 1, 12, c.nRE);
    texto("compartdpsmdic", 1, 1, QString::number(c.mdic));
    for (int i = 1; i <= 5; ++i)
        for (const char* p : {"itemsac", "itemsaq", "itemsav", "itemsat"})
            texto(nome(p, i).constData(), 1, 60, {});
    texto("sslimite", 1, 6, QStringLiteral("NAO"));
    positivo("descoutros", 12, v.OutrosDescontos);
    for (int i = 7; i <= 12; ++i) {
        const QByteArray f = "f" + QByteArray::number(i);
        for (const char* fim : {"n", "d", "v"}) {
            const QByteArray nome = f + fim;
            texto(nome.constData(), 1, *fim == 'n' ? 15 : *fim == 'd' ? 10 : 12, {});
        }
    }
    return true;
}

bool TNFSeW_WebFisco101::GerarXml()
{
    XmlNode r = IniciarEnvNfe();
    const TNFSe& n = FNFSe;
    const TDadosTomador& t = n.Tomador;
    const TDadosServico& s = n.Servico;
    const TValores& v = s.Valores;
    const Derivados d = Derivar();
    const bool br = d.localidade == u"BR";
    const bool exterior = d.localidade == u"EXTERIOR";
    const auto texto = [&](const char* tag, int min, int max, const QString& valor) { Campo(r, T::tcStr, tag, min, max, valor); };
    const auto dec = [&](const char* tag, int max, const Decimal& valor) { Campo(r, T::tcDe2, tag, 1, max, qv(valor)); };
    const auto positivo = [&](const char* tag, int max, const Decimal& valor) {
        if (valor > Decimal())
            dec(tag, max, valor);
        else
            texto(tag, 1, max, {});
    };
    const TItemServicoCollection& itens = s.ItemServico;

    Acesso(r);
    Campo(r, T::tcDatVcto, "dataemissao", 1, 10, qv(n.DataEmissao));
    texto("localestab", 2, 12, d.localidade);
    texto("nifinf", 1, 1, d.nif);
    texto("nifmotivo", 1, 1, MotivoNif(d));
    texto("cnpjcpfnif", 9, 18, DocumentoTomador(d));
    texto("cnpjcpfnifnome", 1, 60, t.RazaoSocial);
    texto("im", 1, 15, t.IdentificacaoTomador.InscricaoMunicipal);
    texto("ie", 1, 20, t.IdentificacaoTomador.InscricaoEstadual);
    texto("lgr", 1, 60, t.Endereco.Endereco);
    texto("num", 1, 6, t.Endereco.Numero);
    texto("cpl", 1, 20, t.Endereco.Complemento);
    texto("bai", 1, 40, t.Endereco.Bairro);
    texto("cep", 1, 8, Digitos(t.Endereco.CEP));
    texto("cid", 1, 4, br ? t.Endereco.CodigoMunicipio : QString());
    texto("est", 1, 2, br ? t.Endereco.UF : QString());
    texto("pais", 1, 2, exterior ? d.pais : QString());
    texto("epr", 1, 60, exterior ? t.Endereco.UF : QString());
    texto("fone", 1, 12, t.Contato.Telefone);
    texto("mail", 1, 50, t.Contato.Email);
    const QString paisLoc = s.xPais.trimmed().toUpper();
    texto("paisloc", 1, 2, paisLoc.size() == 2 ? paisLoc : QStringLiteral("BR"));
    texto("loc", 1, 4, s.CodigoMunicipio.trimmed().isEmpty() ? QStringLiteral("0000") : s.CodigoMunicipio);
    texto("txt", 1, 720, itens.Count() > 0 ? itens[0].Descricao : QString());
    const Decimal impostos[] = {v.totTrib.pTotTribFed, v.totTrib.pTotTribEst, v.totTrib.pTotTribMun};
    const char* nomes[] = {"impfederal", "impestadual", "impmunicipal"};
    for (int i = 0; i < 3; ++i)
        Campo(r, T::tcDe2, nomes[i], 1, 4, qv(d.simples ? Decimal() : impostos[i]));
    texto("item1", 1, 5, itens.Count() > 0 ? itens[0].ItemListaServico : QString());
    Campo(r, T::tcDe2, "aliq1", 1, 5, qv(itens.Count() > 0 ? itens[0].Aliquota : Decimal()));
    texto("impret", 1, 3, v.IssRetido == TnfseSituacaoTributaria::stRetencao ? QStringLiteral("SIM") : QStringLiteral("NAO"));
    dec("val1", 12, itens.Count() > 0 ? itens[0].ValorUnitario : Decimal());
    texto("codnbs", 1, 9, s.CodigoNBS);
    texto("clatribscbs", 1, 6, s.cClassTrib);
    QString cst = NFSeCSTPisToStr(v.CSTPis).trimmed();
    if (cst.isEmpty())
        cst = QStringLiteral("00");
    texto("sittribpiscofins", 2, 2, cst);
    texto("tipretpiscofins", 1, 1, tpRetPisCofinsToStr(v.tpRetPisCofins));
    const bool pisCofins = cst != u"00";
    const std::pair<const char*, std::pair<int, Decimal>> pc[] = {
        {"bpis", {12, v.BaseCalculoPisCofins}},    {"apis", {6, v.AliquotaPis}},      {"pis", {12, v.ValorPis}},
        {"bcofins", {12, v.BaseCalculoPisCofins}}, {"acofins", {6, v.AliquotaCofins}}, {"cofins", {12, v.ValorCofins}}};
    for (const auto& [tag, valor] : pc) {
        if (pisCofins)
            dec(tag, valor.first, valor.second);
        else
            texto(tag, 1, valor.first, {});
    }
    positivo("birrf", 12, v.tribFed.vBCPIRRF);
    positivo("airrf", 6, v.AliquotaIr);
    positivo("irrf", 12, v.ValorIr);
    positivo("bcsll", 12, v.tribFed.vBCCSLL);
    positivo("acsll", 6, v.AliquotaCsll);
    positivo("csll", 12, v.ValorCsll);
    positivo("binss", 12, v.tribFed.vBCPCP);
    positivo("ainss", 6, v.AliquotaInss);
    positivo("inss", 12, v.ValorInss);
    positivo("desci", 12, v.DescontoIncondicionado);
    positivo("desco", 12, v.DescontoCondicionado);
    positivo("descoutros", 12, v.OutrosDescontos);
    texto("per", 1, 6, {});
    if (v.AliquotaDeducoes > Decimal())
        Campo(r, T::tcDe2, "per2", 1, 5, qv(v.AliquotaDeducoes));
    else
        texto("per2", 1, 5, {});
    dec("valtrib", 12, v.ValorServicos);
    dec("iss", 12, v.ValorIss);
    positivo("issret", 12, v.ValorIssRetido);
    dec("issrec", 12, v.ValorIss - v.ValorIssRetido);
    dec("liqpag", 12, v.ValorServicos - v.DescontoIncondicionado - v.DescontoCondicionado - v.OutrosDescontos - v.ValorIssRetido);
    texto("ssusr", 1, 3, d.simples ? QStringLiteral("SIM") : QStringLiteral("NAO"));
    texto("ssanexo", 1, 15, d.simples ? n.Prestador.Anexo : QString());
    texto("ssdtini", 1, 10, d.simples ? data(n.Prestador.DataInicioAtividade) : QStringLiteral(" "));
    const TDadosConstrucaoCivil& o = n.ConstrucaoCivil;
    const bool obra = o.infobrasopcao >= 1;
    if (obra)
        Campo(r, T::tcInt, "infobrasopcao", 1, 1, o.infobrasopcao);
    else
        texto("infobrasopcao", 1, 1, {});
    texto("infobrascodobra", 1, 30, o.CodigoObra);
    texto("infobrasim", 1, 30, o.inscImobFisc);
    texto("ccib", 1, 8, obra ? numero(o.Cib, 8) : QString());
    texto("infobrascep", 1, 8, Digitos(o.Endereco.CEP));
    texto("infobrasmunicipio", 1, 4, o.Endereco.CodigoMunicipio);
    texto("infobrasufproviciaregiao", 1, 60, o.Endereco.UF);
    texto("infobraslogradouro", 1, 60, o.Endereco.Endereco);
    texto("infobrasnumero", 1, 6, o.Endereco.Numero);
    texto("infobrascomplemento", 1, 20, o.Endereco.Complemento);
    texto("infobrasbairro", 1, 40, o.Endereco.Bairro);
    const TEvento& e = s.Evento;
    if (e.infoatividadeeventoopcao >= 1)
        Campo(r, T::tcInt, "infoatividadeeventoopcao", 1, 1, e.infoatividadeeventoopcao);
    else
        texto("infoatividadeeventoopcao", 1, 1, {});
    texto("infoatividadeeventodatainicial", 1, 10, data(e.dtIni));
    texto("infoatividadeeventodatafinal", 1, 10, data(e.dtFim));
    texto("infoatividadeeventodescricao", 1, 255, e.xNome);
    texto("infoatividadeeventoidentificacao", 1, 30, e.idAtvEvt);
    texto("infoatividadeeventocep", 1, 8, Digitos(e.Endereco.CEP));
    texto("infoatividadeeventomunicipio", 1, 4, e.Endereco.CodigoMunicipio);
    texto("infoatividadeeventoufregiaoestado", 1, 60, e.Endereco.UF);
    texto("infoatividadeeventologradouro", 1, 60, e.Endereco.Endereco);
    texto("infoatividadeeventonumero", 1, 6, e.Endereco.Numero);
    texto("infoatividadeeventocomplemento", 1, 20, e.Endereco.Complemento);
    texto("infoatividadeeventobairro", 1, 40, e.Endereco.Bairro);
    const TComExterior& c = s.comExt;
    texto("infocomextmodoprest", 1, 1, mdPrestacaoToStr(c.mdPrestacao));
    const QString vinculo = vincPrestToStr(c.vincPrest);
    texto("infocomextvinculo", 1, 1, vinculo == u"9" ? QString() : vinculo);
    texto("infocomextmoeda_codigo", 1, 3, c.tpMoeda >= 1 ? numero(c.tpMoeda, 3) : QString());
    positivo("infocomextvlrmoeda", 12, c.vServMoeda);
    texto("infocomextmecprest", 1, 2, ordinal(c.mecAFComexP) != 0 ? numero(ordinal(c.mecAFComexP), 2) : QString());
    texto("infocomextmectomador", 1, 2, ordinal(c.mecAFComexT) != 0 ? numero(ordinal(c.mecAFComexT), 2) : QString());
    texto("vincopemovtempbens", 1, 1, ordinal(c.movTempBens) != 0 ? QString::number(ordinal(c.movTempBens)) : QString());
    texto("didsidadri", 1, 12, c.nDI);
    texto("reaverb", 1, 12, c.nRE);
    texto("compartdpsmdic", 1, 1, c.mdic == 0 || c.mdic == 1 ? QString::number(c.mdic) : QString());
    return true;
}

} // namespace kiv::fiscal::nfse
