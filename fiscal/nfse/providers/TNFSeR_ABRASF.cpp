/*
 * Drives the reading of a document or an INI file into the shared record FNFSe and supplies the
 * group readers that do not depend on the version. LerXml normalises the text, decides between
 * NFS-e and RPS, parses, empties the record and hands the root to LerXmlNfse or LerXmlRps; the
 * virtual calls made from there land in the version's own readers. Most group readers look up
 * their element under the node given and return without touching the record when it is absent, so
 * layouts may omit groups. The order matters where several readers write the same field, as with
 * SituacaoNfse.
 */
#include "fiscal/nfse/providers/TNFSeR_ABRASF.h"

#include "fiscal/base/EZUDaException.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "platform/text/Numbers.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;

// ---- helpers ----

QString TNFSeR_ABRASF::SemAmp(QString s) { return s.replace(QLatin1String("&amp;"), QLatin1String("&")); }

// The choice rests on the element being present, not on its content: an empty element called
// `nome` still wins over a filled one called `outro`.
XmlNode TNFSeR_ABRASF::FilhoOu(const XmlNode& pai, const char* nome, const char* outro) const
{
    const XmlNode n = Filho(pai, nome);
    return n ? n : Filho(pai, outro);
}

// A filled Cpf wins when both are present. The number is returned as written; a version that needs
// another form overrides DocumentoDe, not this method.
QString TNFSeR_ABRASF::CpfCnpjDe(const XmlNode& no)
{
    const XmlNode g = Filho(no, "CpfCnpj");
    const QString cpf = Texto(g, "Cpf");
    return !cpf.isEmpty() ? cpf : Texto(g, "Cnpj");
}

QString TNFSeR_ABRASF::ComQuebras(QString s) const
{
    // With an empty marker QString::replace would put a CR LF around every character, so the text
    // is then left alone.
    if (!FpQuebradeLinha.isEmpty())
        s.replace(FpQuebradeLinha, QStringLiteral("\r\n"));
    return s;
}

// A value that does not convert gives an invalid QDateTime rather than an error; the cancellation
// readers rely on this and test isValid.
QDateTime TNFSeR_ABRASF::DataDe(const XmlNode& pai, const char* nome, TZUDaTipoCampo tipo)
{
    return ObterConteudo(Filho(pai, nome), tipo).toDateTime();
}

void TNFSeR_ABRASF::LerCodigosServico(const XmlNode& g, const QString& item)
{
    TDadosServico& s = FNFSe.Servico;
    // The item is normalised first because the description is looked up by the normalised code.
    s.ItemListaServico = NormatizarItemListaServico(item);
    s.xItemListaServico = ObterDescricaoServico(s.ItemListaServico);
    s.CodigoCnae = Texto(g, "CodigoCnae");
    s.CodigoTributacaoMunicipio = Texto(g, "CodigoTributacaoMunicipio");
    s.Discriminacao = ComQuebras(Texto(g, "Discriminacao"));
    s.CodigoMunicipio = Texto(g, "CodigoMunicipio");
    if (s.CodigoMunicipio.isEmpty())
        s.CodigoMunicipio = Texto(g, "MunicipioPrestacaoServico");
    // Cleared so that no older place name stays beside the new code; a version reader that knows
    // the name sets it after this call.
    s.MunicipioPrestacaoServico.clear();
}

Decimal TNFSeR_ABRASF::Dec4(const XmlNode& pai, const char* nome)
{
    return ObterConteudo(Filho(pai, nome), T::tcDe4).value<Decimal>();
}

TnfseNaturezaOperacao TNFSeR_ABRASF::NaturezaDe(const QString& s)
{
    if (s.isEmpty())
        return TnfseNaturezaOperacao::noNenhum;
    bool ok = false;
    const TnfseNaturezaOperacao r = StrToNaturezaOperacao(ok, s);
    // Nothing in these readers catches this, so one unknown code ends the whole reading. The other
    // code conversions only report through `ok`.
    if (!ok)
        throw EZUDaException(QStringLiteral("Valor string inválido para TnfseNaturezaOperacao: ") + s);
    return r;
}

// ---- the document ----

bool TNFSeR_ABRASF::LerXml()
{
    // Set before any group is read, because ComQuebras takes the marker from this field.
    FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
    if (Arquivo.isEmpty())
        throw EZUDaException(QStringLiteral("Arquivo xml não carregado."));
    CarregarIniParamsTab(true);
    Arquivo = NormatizarXml(Arquivo);
    // The kind is decided on the normalised text, before parsing, and selects the reader further
    // down.
    tpXML = VerificarSeNFSe(Arquivo) ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
    ParsearArquivo();
    const XmlNode raiz = FDocument->root();
    if (!raiz)
        throw EZUDaException(QStringLiteral("Arquivo xml vazio."));
    if (LimparAntesDeLer())
        FNFSe.Clear();
    // Assigned after the Clear above, so that emptying the record cannot undo it.
    FNFSe.tpXML = tpXML;
    const bool ok = tpXML == TtpXML::txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
    // Runs once the service group has been read, since it works on the text stored there, for an
    // RPS and an NFS-e alike.
    TratarDiscriminacao(FNFSe.Servico.Discriminacao);
    // The nodes come from this document, so it is released only after the last reader has
    // returned; no reader may keep a node beyond this point.
    FDocument.reset();
    return ok;
}

// Copes with three nestings: Nfse inside tcCompNfse, Nfse directly under the root, and a root that
// is itself the note, in which case LerInfNfse receives the root. Cancellation and substitution
// are looked up beside Nfse, not inside it. Substitution is read last of the two, so a note that
// carries both ends as snSubstituido.
bool TNFSeR_ABRASF::LerXmlNfse(const XmlNode& raiz)
{
    const XmlNode tc = Filho(raiz, "tcCompNfse");
    const XmlNode c = tc ? tc : raiz;
    const XmlNode nfse = Filho(c, "Nfse");
    LerInfNfse(nfse ? nfse : raiz);
    LerNfseCancelamento(c);
    LerNfseSubstituicao(c);
    LerCampoLink();
    return true;
}

QDateTime TNFSeR_ABRASF::LerDataHora(const XmlNode& no) { return DataDe(no, "DataHora", T::tcDatHor); }
QDateTime TNFSeR_ABRASF::LerDataHoraCancelamento(const XmlNode& no) { return DataDe(no, "DataHora", T::tcDatHor); }
QDateTime TNFSeR_ABRASF::LerDataEmissao(const XmlNode& no) { return DataDe(no, "DataEmissao", T::tcDatHor); }
QDateTime TNFSeR_ABRASF::LerDataEmissaoRps(const XmlNode& no) { return DataDe(no, "DataEmissaoRps", T::tcDatHor); }
QDateTime TNFSeR_ABRASF::LerCompetencia(const XmlNode& no) { return DataDe(no, "Competencia", T::tcDat); }

// ---- cancellation and substitution ----

void TNFSeR_ABRASF::LerPedido(const XmlNode& no)
{
    const XmlNode g = Filho(no, "Pedido");
    if (g)
        LerInfPedidoCancelamento(g);
}

void TNFSeR_ABRASF::LerInfPedidoCancelamento(const XmlNode& no)
{
    const XmlNode g = Filho(no, "InfPedidoCancelamento");
    if (!g)
        return;
    LerIdentificacaoNfse(g);
    FNFSe.NfseCancelamento.Pedido.CodigoCancelamento = Texto(g, "CodigoCancelamento");
}

// Fills the number of the note to be cancelled inside the request, not FNFSe.Numero. A Cnpj
// written directly in the group is preferred over one nested in CpfCnpj.
void TNFSeR_ABRASF::LerIdentificacaoNfse(const XmlNode& no)
{
    const XmlNode g = Filho(no, "IdentificacaoNfse");
    if (!g)
        return;
    TIdentificacaoNfse& i = FNFSe.NfseCancelamento.Pedido.IdentificacaoNfse;
    i.Numero = Texto(g, "Numero");
    i.Cnpj = Texto(g, "Cnpj");
    if (i.Cnpj.isEmpty())
        i.Cnpj = CpfCnpjDe(g);
    i.InscricaoMunicipal = Texto(g, "InscricaoMunicipal");
    i.CodigoMunicipio = Texto(g, "CodigoMunicipio");
}

// The status is first put to snNormal, even when the inner group is missing, and turns to
// snCancelado only on a valid date. Sucesso "true" without a readable DataHora is therefore
// recorded as a success while the note stays snNormal.
void TNFSeR_ABRASF::LerInfConfirmacaoCancelamento(const XmlNode& no)
{
    FNFSe.SituacaoNfse = TStatusNFSe::snNormal;
    const XmlNode g = Filho(no, "InfConfirmacaoCancelamento");
    if (!g)
        return;
    const QString s = Texto(g, "Sucesso");
    // The text "true" counts in any letter case, and so does "1"; everything else is stored as
    // false.
    FNFSe.NfseCancelamento.Sucesso = s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s == QLatin1String("1");
    FNFSe.NfseCancelamento.DataHora = LerDataHora(g);
    if (FNFSe.NfseCancelamento.DataHora.isValid())
        FNFSe.SituacaoNfse = TStatusNFSe::snCancelado;
}

void TNFSeR_ABRASF::LerNfseSubstituicao(const XmlNode& no)
{
    const XmlNode g = Filho(no, "NfseSubstituicao");
    if (g)
        LerSubstituicaoNfse(g);
}

void TNFSeR_ABRASF::LerSubstituicaoNfse(const XmlNode& no)
{
    const XmlNode g = Filho(no, "SubstituicaoNfse");
    if (!g)
        return;
    FNFSe.NfseSubstituidora = Texto(g, "NfseSubstituidora");
    // An element that is present but empty must not change the status, so the number itself is
    // tested.
    if (!FNFSe.NfseSubstituidora.isEmpty())
        FNFSe.SituacaoNfse = TStatusNFSe::snSubstituido;
}

// ---- identification and parties ----

// An RPS's number, series and kind, when the group is there.
void TNFSeR_ABRASF::LerNumeroRps(const XmlNode& no, const char* grupo, TIdentificacaoRps& rps)
{
    const XmlNode g = Filho(no, grupo);
    if (!g)
        return;
    bool ok = false;
    rps.Numero = Texto(g, "Numero");
    rps.Serie = Texto(g, "Serie");
    // The flag is not examined, so for an unknown kind the field takes whatever the conversion
    // returns.
    rps.Tipo = FpAOwner.StrToTipoRPS(ok, Texto(g, "Tipo"));
}

void TNFSeR_ABRASF::LerIdentificacaoRps(const XmlNode& no)
{
    LerNumeroRps(no, "IdentificacaoRps", FNFSe.IdentificacaoRps);
}

void TNFSeR_ABRASF::LerRpsSubstituido(const XmlNode& no) { LerNumeroRps(no, "RpsSubstituido", FNFSe.RpsSubstituido); }

// Takes only the identification; LerGrupoPrestador is the reader that also brings names, address
// and contact.
void TNFSeR_ABRASF::LerPrestador(const XmlNode& no)
{
    const XmlNode g = Filho(no, "Prestador");
    if (g)
        LerIdentificacaoPrestador(g);
}

void TNFSeR_ABRASF::LerGrupoPrestador(const XmlNode& g)
{
    LerIdentificacaoPrestador(g);
    // SemAmp turns an ampersand entity that is still spelled out in the text after parsing into
    // the plain character.
    FNFSe.Prestador.RazaoSocial = SemAmp(Texto(g, "RazaoSocial"));
    FNFSe.Prestador.NomeFantasia = Texto(g, "NomeFantasia");
    LerEnderecoPrestador(g, "Endereco");
    LerContatoPrestador(g);
}

void TNFSeR_ABRASF::LerContatoPrestador(const XmlNode& no)
{
    if (const XmlNode g = Filho(no, "Contato")) {
        FNFSe.Prestador.Contato.Telefone = Texto(g, "Telefone");
        FNFSe.Prestador.Contato.Email = Texto(g, "Email");
    }
}

void TNFSeR_ABRASF::LerTomador(const XmlNode& no)
{
    const XmlNode g = FilhoOu(no, "TomadorServico", "Tomador");
    if (!g)
        return;
    FNFSe.Tomador.RazaoSocial = SemAmp(Texto(g, "RazaoSocial"));
    FNFSe.Tomador.IdentificacaoTomador.Nif = Texto(g, "NifTomador");
    // The identification may already fill the address and contact from inside its own group. The
    // contact reader writes only when it finds a group, so a nested contact stays when the party
    // has none of its own.
    LerIdentificacaoTomador(g);
    LerEnderecoTomador(g);
    LerContatoTomador(g);
}

void TNFSeR_ABRASF::LerIdentificacaoTomador(const XmlNode& no)
{
    const XmlNode g = Filho(no, "IdentificacaoTomador");
    if (!g)
        return;
    TIdentificacao& id = FNFSe.Tomador.IdentificacaoTomador;
    id.CpfCnpj = DocumentoDe(g);
    id.InscricaoMunicipal = Texto(g, "InscricaoMunicipal");
    id.InscricaoEstadual = Texto(g, "InscricaoEstadual");
    // The name of the outer group has priority; the nested one only fills a gap.
    if (FNFSe.Tomador.RazaoSocial.isEmpty())
        FNFSe.Tomador.RazaoSocial = SemAmp(Texto(g, "RazaoSocial"));
    // Layouts that nest the name, address and contact here; the party group's own read comes after.
    LerEnderecoTomador(g);
    LerContatoTomador(g);
}

void TNFSeR_ABRASF::LerEnderecoDe(const XmlNode& g, TEndereco& e, const char* outraRua, const char* outroMunicipio,
                                  const char* outraUf)
{
    // The alternative name is tried when the first value is empty, not just when its element is
    // missing.
    const auto ler = [&](const char* nome, const char* outro) {
        const QString v = Texto(g, nome);
        return v.isEmpty() && outro ? Texto(g, outro) : v;
    };
    e.Endereco = ler("Endereco", outraRua);
    e.Numero = Texto(g, "Numero");
    e.Complemento = Texto(g, "Complemento");
    e.Bairro = Texto(g, "Bairro");
    e.CodigoMunicipio = ler("CodigoMunicipio", outroMunicipio);
    e.UF = ler("Uf", outraUf);
    e.CEP = Texto(g, "Cep");
    QString uf;
    // The municipality's name comes from this lookup by code, never from the document. A code that
    // is not a number is looked up as 0.
    ObterCidadeUF(platform::intOrZero(e.CodigoMunicipio), uf, e.xMunicipio);
    // A state written in the document is kept, and the one found by the lookup only fills a gap.
    if (e.UF.isEmpty())
        e.UF = uf;
}

void TNFSeR_ABRASF::LerContatoTomador(const XmlNode& no)
{
    if (const XmlNode g = Filho(no, "Contato")) {
        FNFSe.Tomador.Contato.Telefone = Texto(g, "Telefone");
        FNFSe.Tomador.Contato.Email = Texto(g, "Email");
    }
}

void TNFSeR_ABRASF::LerOrgaoGerador(const XmlNode& no)
{
    const XmlNode g = Filho(no, "OrgaoGerador");
    if (!g)
        return;
    FNFSe.OrgaoGerador.CodigoMunicipio = Texto(g, "CodigoMunicipio");
    FNFSe.OrgaoGerador.Uf = Texto(g, "Uf");
}

void TNFSeR_ABRASF::LerConstrucaoCivil(const XmlNode& no) { LerGrupoConstrucaoCivil(no, "ConstrucaoCivil"); }

void TNFSeR_ABRASF::LerGrupoConstrucaoCivil(const XmlNode& no, const char* nome)
{
    const XmlNode g = Filho(no, nome);
    if (!g)
        return;
    FNFSe.ConstrucaoCivil.CodigoObra = Texto(g, "CodigoObra");
    FNFSe.ConstrucaoCivil.Art = Texto(g, "Art");
}

// ---- the INI form ----

bool TNFSeR_ABRASF::LerIniNaOrdem(std::initializer_list<PassoIni> passos)
{
    FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
    const platform::IniFile ini = CarregarIni();
    // The sections both versions read first, in this order; the version's own order follows.
    using B = TNFSeR_ABRASF;
    // A call through a pointer to a virtual member still reaches the override, so these base-class
    // pointers run the version's and the town's readers. Extra8 to Extra17, LerINIItens,
    // LerINIValores and LerINIOrgaoGerador are not in this list; they run only if `passos` names
    // them or another reader calls them.
    for (const PassoIni p : {&B::LerINIIdentificacaoNFSe, &B::LerINIIdentificacaoRps, &B::LerINIRpsSubstituido,
                             &B::LerINIExtra1, &B::LerININFSeCancelamento, &B::LerINIPrestador, &B::LerINITomador,
                             &B::LerINIIntermediario, &B::LerINIExtra2, &B::LerINIConstrucaoCivil, &B::LerINIServico,
                             &B::LerINIExtra3, &B::LerINIExtra4, &B::LerINIExtra5, &B::LerINIExtra6, &B::LerINIExtra7})
        (this->*p)(ini);
    for (const PassoIni p : passos)
        (this->*p)(ini);
    // The IBS/CBS groups go into two separate places, one on the record itself and one under
    // infNFSe, after all the section readers have run.
    LerIniIBSCBSDPS(ini, FNFSe.IBSCBS);
    LerIniIBSCBSNFSe(ini, FNFSe.infNFSe.IBSCBS);
    return true;
}

} // namespace kiv::fiscal::nfse
