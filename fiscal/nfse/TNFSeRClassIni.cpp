// The general INI form read into the record, and the IBS/CBS sections every INI reader shares.
#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeUtil.h"
#include "fiscal/nfse/NFSeIniCampos.h"
#include "fiscal/nfse/NFSeIniValores.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TNFSeRClass.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "platform/ini/LocalTextFile.h"
#include "platform/text/Numbers.h"

#include <QStringDecoder>

#include <span>

namespace kiv::fiscal::nfse {

using platform::IniFile;

namespace {

// The keys of one section, with the defaults of the form.
struct Secao {
    // Held by reference, so a Secao must not outlive the INI it was made from. It is cheap to
    // build, and the loops below make one per index.
    const IniFile& ini;
    QString nome;
    // A test of the section itself, which the callers use to leave a whole part of the record
    // untouched. The getters below can be used without it, as a missing section simply has no
    // keys.
    [[nodiscard]] bool existe() const { return ini.sectionExists(nome); }
    [[nodiscard]] bool tem(const char* chave) const { return ini.valueExists(nome, QString::fromLatin1(chave)); }
    [[nodiscard]] QString t(const char* chave, const QString& padrao = {}) const
    {
        return ini.readString(nome, QString::fromLatin1(chave), padrao);
    }
    // Lets a default be written as a plain literal, as in t("Tipo", "1"), next to the overload
    // that takes another key's text as the default.
    [[nodiscard]] QString t(const char* chave, const char* padrao) const { return t(chave, QString::fromLatin1(padrao)); }
    [[nodiscard]] int i(const char* chave, int padrao = 0) const
    {
        return ini.readInteger(nome, QString::fromLatin1(chave), padrao);
    }
    [[nodiscard]] Decimal d(const char* chave) const { return ini::LerDecimal(ini, nome, QString::fromLatin1(chave)); }
    [[nodiscard]] bool b(const char* chave, bool padrao) const
    {
        return ini.readBool(nome, QString::fromLatin1(chave), padrao);
    }
    // Tolerant date, read only when the key holds something; otherwise the field keeps its value.
    void dataSeHouver(const char* chave, QDateTime& campo) const
    {
        const QString v = t(chave);
        if (!v.isEmpty())
            campo = ini::DataTolerante(v);
    }
    // Returns a value instead of skipping, so a caller that assigns it overwrites the field even
    // when the key is missing. dataSeHouver is the one to use where an earlier value has to
    // survive.
    [[nodiscard]] QDateTime estrita(const char* chave, const QDateTime& padrao = {}) const
    {
        return ini::LerDataEstrita(ini, nome, QString::fromLatin1(chave), padrao);
    }
};

// The keys of the rows into their fields, as the form's writer wrote them.
template <class R, class Dono>
void lerCampos(const Secao& s, R& alvo, std::span<const ini::CampoIni<R>> campos, Dono& dono)
{
    // Each row of a table pairs a key with a way to reach its field, and the kind held in the
    // row's variant picks the conversion. The flag is required by the converters and is not
    // examined, so an unknown code passes without an error.
    bool ok = false;
    // Looks at the first character of the default, so a row must hold a string there, empty for
    // "no default", and not a null pointer.
    const auto texto = [&](const ini::CampoIni<R>& c) { return *c.padrao ? s.t(c.chave, c.padrao) : s.t(c.chave); };
    const auto ler = [&](const ini::CampoIni<R>& c, auto& v) {
        using T = std::remove_cvref_t<decltype(v)>;
        // The type of the field chooses the reader. Text, decimals and integers ignore the row's
        // default; a bool is true by default just when that default starts with "1". What matches
        // none of these is converted as a yes/no code, so a field of a new type needs its own
        // branch.
        if constexpr (std::is_same_v<T, QString>)
            v = s.t(c.chave);
        else if constexpr (std::is_same_v<T, Decimal>)
            v = s.d(c.chave);
        else if constexpr (std::is_same_v<T, int>)
            v = s.i(c.chave);
        else if constexpr (std::is_same_v<T, bool>)
            v = s.b(c.chave, c.padrao[0] == '1');
        else
            v = dono.StrToSimNao(ok, texto(c));
    };
    for (const ini::CampoIni<R>& c : campos)
        std::visit(
            [&](const auto& m) {
                using M = std::remove_cvref_t<decltype(m)>;
                // A coded field brings its own converter. A row without one is passed over and its
                // field keeps its value.
                if constexpr (std::is_same_v<M, ini::Codigo<R>>) {
                    if (m.ler)
                        m.ler(alvo, texto(c), dono);
                } else if constexpr (std::is_same_v<M, ini::Dia<R>> || std::is_same_v<M, ini::DiaEHora<R>>) {
                    // Both kinds of date row go through the same strict reader, and the field is
                    // overwritten even when the key is absent.
                    m.ref(alvo) = s.estrita(c.chave);
                } else if constexpr (std::is_same_v<M, ini::ComQuebras<R>>) {
                    // Turns the provider's line-break marker back into real line breaks: with the
                    // marker "|", "a|b" becomes two lines. An empty marker is skipped because it
                    // would match at every position.
                    QString v = s.t(c.chave);
                    if (const QString q = dono.ConfigGeral().QuebradeLinha; !q.isEmpty())
                        v.replace(q, QStringLiteral("\r\n"));
                    m.ref(alvo) = v;
                } else if constexpr (std::is_member_object_pointer_v<M>) {
                    // A plain member pointer reaches a field of the record itself; the last branch
                    // uses the row's ref function instead.
                    ler(c, alvo.*m);
                } else {
                    ler(c, m.ref(alvo));
                }
            },
            c.campo);
}

// Pads to the width and cuts to it: 7 at width 3 gives "007", but 1000 at width 3 gives "100".
// That cut is why the loops stop at ultimoIndice: past it, sections already read would come round
// again.
QString indice(int i, int largura) { return QStringLiteral("%1").arg(i, largura, 10, QLatin1Char('0')).left(largura); }

// The last index of each width; a list read past it would meet its first sections again and never end.
int ultimoIndice(int largura) { return largura == 4 ? 1000 : largura == 3 ? 999 : largura == 2 ? 99 : 9; }

// For lists whose deciding key may be missing or carry the end mark. The comparison is exact, so
// "fim" in small letters does not end a list.
bool fimDeLista(const QString& v) { return v.isEmpty() || v == u"FIM"; }

// A district written as UTF-8 and read through the code page comes back as what was meant.
QString redecodificar(const QString& texto)
{
    // Undoes the wrong reading by going back to bytes. "São" stored as UTF-8 is 53 C3 A3 6F and
    // shows as "SÃ£o" in Windows-1252; encoding that restores the bytes, which then decode
    // properly.
    const QByteArray bytes = platform::encodeLocalText(texto, platform::TextEncoding::Windows1252);
    // Stateless makes a sequence cut off at the end count as an error at once. Otherwise the last
    // byte of a rightly read "Itá", E1, would be held back as the start of a longer character.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString r = utf8(bytes);
    // Text that was right from the start normally fails here: "São" gives 53 E3 6F, which is not
    // valid UTF-8, and is returned as it came. Plain ASCII decodes to itself. The test has to
    // follow the conversion to QString, which is when the decoding happens.
    if (utf8.hasError() || r.isEmpty())
        return texto;
    return r;
}

} // namespace

bool TNFSeRClass::LerIni()
{
    const IniFile ini = CarregarIni();
    // Refreshed before either path runs, because LerIniRps replaces this marker in the long texts.
    // Calling LerIniRps directly uses the marker taken earlier.
    FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
    const QString tipo = ini.readString(u"IdentificacaoNFSe", u"TipoXML");
    // A text that does not state its type is read as an RPS.
    if (tipo.isEmpty() || tipo == u"RPS")
        LerIniRps(ini);
    else
        LerIniNFSe(ini);
    return true;
}

// The base has no NFS-e form: it reads nothing and says so. A layout that has one overrides this.
bool TNFSeRClass::LerIniNFSe(const IniFile&) { return false; }

void TNFSeRClass::LerIniDadosPrestador(const IniFile& Ini)
{
    const Secao r{Ini, QStringLiteral("DadosPrestador")};
    if (!r.existe())
        return;
    TDadosPrestador& p = FNFSe.Prestador;
    TEndereco& e = p.Endereco;
    // Pairs each key with the address of its field, so one loop fills them. A key missing from an
    // existing section empties its field, in contrast to the two identification keys at the end.
    const std::pair<const char*, QString*> campos[] = {
        {"RazaoSocial", &p.RazaoSocial}, {"NomeFantasia", &p.NomeFantasia}, {"TipoLogradouro", &e.TipoLogradouro},
        {"Logradouro", &e.Endereco},     {"Numero", &e.Numero},             {"Complemento", &e.Complemento},
        {"CodigoMunicipio", &e.CodigoMunicipio}, {"xMunicipio", &e.xMunicipio}, {"UF", &e.UF},
        {"xPais", &e.xPais},             {"CEP", &e.CEP},                   {"Telefone", &p.Contato.Telefone},
        {"Email", &p.Contato.Email}};
    for (const auto& [chave, campo] : campos)
        *campo = r.t(chave);
    // Kept out of the table because the district may need its characters restored.
    e.Bairro = redecodificar(r.t("Bairro"));
    e.CodigoPais = Ini.readInteger(u"DadosPrestador", u"CodigoPais", 0);
    // The CNPJ, and the InscricaoMunicipal below, are taken just when given, so an identification
    // read earlier is not wiped by a section that carries names and address alone.
    if (const QString cnpj = r.t("CNPJ"); !cnpj.isEmpty())
        p.IdentificacaoPrestador.CpfCnpj = cnpj;
    if (const QString im = r.t("InscricaoMunicipal"); !im.isEmpty())
        p.IdentificacaoPrestador.InscricaoMunicipal = im;
}

void TNFSeRClass::LerIniQuartos(const IniFile& Ini)
{
    for (int i = 1; i <= ultimoIndice(3); ++i) {
        const Secao r{Ini, QStringLiteral("Quartos") + indice(i, 3)};
        // One key is both the value and the end test, so rooms must be numbered without gaps: if
        // "Quartos002" is missing, "Quartos003" is not read.
        const QString codigo = r.t("CodigoInternoQuarto");
        if (fimDeLista(codigo))
            break;
        TQuartoCollectionItem& q = FNFSe.Quartos.New();
        // Codes are stored as numbers, and one that is not a number becomes 0 but still adds a
        // room.
        q.CodigoInternoQuarto = platform::intOrZero(codigo);
        lerCampos<TQuartoCollectionItem>(r, q, ini::kQuarto, FpAOwner);
    }
}

bool TNFSeRClass::LerIniRps(const IniFile& Ini)
{
    // Sections are read in a fixed order, and some steps build on earlier ones: amounts copied
    // from "tribFederal" come after "Valores", and the IBS/CBS sections close the reading. A
    // section that is absent leaves its part of the record untouched.
    TNFSe& n = FNFSe;
    bool ok = false;
    // Takes the text by value, so the replacement works on a copy. Without a marker the text is
    // returned unchanged.
    const auto quebras = [this](QString s) {
        if (!FpQuebradeLinha.isEmpty())
            s.replace(FpQuebradeLinha, QStringLiteral("\r\n"));
        return s;
    };

    if (const Secao r{Ini, QStringLiteral("IdentificacaoNFSe")}; r.existe()) {
        n.Numero = r.t("Numero");
        // The code is generated from the note number, where a number that is not numeric counts as
        // 0.
        n.cNFSe = GerarCodigoNumerico(platform::intOrZero(n.Numero));
        lerCampos<TNFSeGrupos>(r, n, ini::kIdentificacaoNFSeLida, FpAOwner);
    }

    if (const Secao r{Ini, QStringLiteral("IdentificacaoRps")}; r.existe()) {
        n.SituacaoTrib = FpAOwner.StrToSituacaoTrib(ok, r.t("SituacaoTrib", "tp"));
        // "FIM" serves here as a default that means "not given", so the record keeps its own value
        // when the key is absent.
        if (const QString v = r.t("TipoTributacaoRPS", "FIM"); v != u"FIM")
            n.TipoTributacaoRPS = FpAOwner.StrToTipoTributacaoRPS(ok, v);
        n.Situacao = r.i("Situacao");
        n.Producao = FpAOwner.StrToSimNao(ok, r.t("Producao", "1"));
        n.StatusRps = FpAOwner.StrToStatusRPS(ok, r.t("Status", "1"));
        n.OutrasInformacoes = quebras(r.t("OutrasInformacoes"));
        n.SeriePrestacao = r.t("SeriePrestacao");
        n.IdentificacaoRemessa = r.t("IdentificacaoRemessa");
        n.IdentificacaoRps.Numero = r.t("Numero", "0");
        n.IdentificacaoRps.Serie = r.t("Serie", "0");
        n.IdentificacaoRps.Tipo = FpAOwner.StrToTipoRPS(ok, r.t("Tipo", "1"));
        r.dataSeHouver("DataEmissao", n.DataEmissao);
        r.dataSeHouver("Competencia", n.Competencia);
        // Without a date of its own the RPS takes DataEmissao, so that one has to be read first.
        // If neither is given, both stay as the record had them, DataEmissaoRps as a copy of
        // DataEmissao.
        if (r.t("DataEmissaoRps").isEmpty())
            n.DataEmissaoRps = n.DataEmissao;
        else
            r.dataSeHouver("DataEmissaoRps", n.DataEmissaoRps);
        r.dataSeHouver("Vencimento", n.Vencimento);
        r.dataSeHouver("DataPagamento", n.DataPagamento);
        r.dataSeHouver("dhRecebimento", n.dhRecebimento);
        r.dataSeHouver("DataFatoGerador", n.DataFatoGerador);
        lerCampos<TNFSeGrupos>(r, n, ini::kRpsLido, FpAOwner);
        n.verAplic = r.t("verAplic", "ZUDaNFSeX-1.00");
    }

    if (const Secao r{Ini, QStringLiteral("RpsSubstituido")}; r.existe()) {
        n.RpsSubstituido.Numero = r.t("Numero");
        n.RpsSubstituido.Serie = r.t("Serie");
        n.RpsSubstituido.Tipo = FpAOwner.StrToTipoRPS(ok, r.t("Tipo", "1"));
    }

    if (const Secao r{Ini, QStringLiteral("NFSeCancelamento")}; r.existe()) {
        lerCampos<TNFSeGrupos>(r, n, ini::kCancelamento, FpAOwner);
    }

    if (const Secao r{Ini, QStringLiteral("Prestador")}; r.existe()) {
        TDadosPrestador& p = n.Prestador;
        TIdentificacao& id = p.IdentificacaoPrestador;
        lerCampos<TNFSeGrupos>(r, n, ini::kPrestadorRegimeLido, FpAOwner);
        // Converted just when present, so a missing key does not replace the current regime with
        // whatever an empty code converts to.
        if (const QString v = r.t("RegimeApuracaoSN"); !v.isEmpty())
            n.RegimeApuracaoSN = StrToRegimeApuracaoSN(ok, v);
        lerCampos<TIdentificacao>(r, id, ini::kIdentificacaoPrestadorLida, FpAOwner);
        // The "SP" default applies to the numeric state code alone; it is not written to the
        // address.
        p.cUF = SiglaUFToCodigo(r.t("UF", "SP"));
        lerCampos<TDadosPrestador>(r, p, ini::kPrestadorNomeLido, FpAOwner);
        lerCampos<TEndereco>(r, p.Endereco, ini::kEndereco, FpAOwner);
        // Comes after the address table so that the restored text is what stays in the district,
        // whatever the table put there.
        p.Endereco.Bairro = redecodificar(r.t("Bairro"));
        lerCampos<TDadosPrestador>(r, p, ini::kPrestadorContatoLido, FpAOwner);
        p.DataInicioAtividade = ini::DataTolerante(r.t("DataInicioAtividade"));
    }

    if (const Secao r{Ini, QStringLiteral("Tomador")}; r.existe()) {
        TDadosTomador& t = n.Tomador;
        TIdentificacao& id = t.IdentificacaoTomador;
        // A taker without a stated type is converted from code "1".
        id.Tipo = FpAOwner.StrToTipoPessoa(ok, r.t("Tipo", "1"));
        lerCampos<TIdentificacao>(r, id, ini::kIdentificacao, FpAOwner);
        lerCampos<TDadosTomador>(r, t, ini::kTomadorNome, FpAOwner);
        lerCampos<TEndereco>(r, t.Endereco, ini::kEndereco, FpAOwner);
        lerCampos<TDadosTomador>(r, t, ini::kTomadorContato, FpAOwner);
    }

    if (const Secao r{Ini, QStringLiteral("Intermediario")}; r.existe()) {
        TDadosIntermediario& m = n.Intermediario;
        lerCampos<TIdentificacao>(r, m.Identificacao, ini::kIdentificacaoSemIE, FpAOwner);
        lerCampos<TDadosIntermediario>(r, m, ini::kIntermediarioLido, FpAOwner);
    }

    if (const Secao r{Ini, QStringLiteral("Transportadora")}; r.existe()) {
        lerCampos<TDadosTransportadora>(r, n.Transportadora, ini::kTransportadora, FpAOwner);
    }

    if (const Secao r{Ini, QStringLiteral("ConstrucaoCivil")}; r.existe()) {
        TDadosConstrucaoCivil& c = n.ConstrucaoCivil;
        lerCampos<TDadosConstrucaoCivil>(r, c, ini::kConstrucaoCivilLida, FpAOwner);
        lerCampos<TEndereco>(r, c.Endereco, ini::kEnderecoLocal, FpAOwner);
    }

    TDadosServico& s = n.Servico;
    if (const Secao r{Ini, QStringLiteral("Servico")}; r.existe()) {
        lerCampos<TDadosServico>(r, s, ini::kServicoCodigos, FpAOwner);
        s.Discriminacao = quebras(r.t("Discriminacao"));
        s.Descricao = quebras(r.t("Descricao"));
        // MunicipioPrestacaoServico has to be filled by the end of this table, as the next
        // statement tests it. The result replaces the flag that Configuracao set when the reader
        // was built.
        lerCampos<TDadosServico>(r, s, ini::kServicoIncidencia, FpAOwner);
        // Steers the printed form of this provider from here on: it shows the place of service only when given.
        FpAOwner.ConfigGeral().ImprimirLocalPrestServ = !s.MunicipioPrestacaoServico.trimmed().isEmpty();
        lerCampos<TDadosServico>(r, s, ini::kServicoTributacao, FpAOwner);
        n.infNFSe.xNBS = r.t("xNBS");
        lerCampos<TDadosServico>(r, s, ini::kServicoLocal, FpAOwner);
    }

    for (int i = 1; i <= ultimoIndice(3); ++i) {
        const Secao r{Ini, QStringLiteral("Deducoes") + indice(i, 3)};
        // An entry without an amount ends the list, so the sections have to be numbered from 001
        // without gaps.
        const QString valor = r.t("ValorDeduzir");
        if (fimDeLista(valor))
            break;
        TDeducaoCollectionItem& d = s.Deducao.New();
        lerCampos<TDeducaoCollectionItem>(r, d, ini::kDeducaoLida, FpAOwner);
        // Set after the table, from the text already read, so the tolerant reading of the amount
        // is the one that stays.
        d.ValorDeduzir = ini::DecimalTolerante(valor);
    }

    for (int i = 1; i <= ultimoIndice(3); ++i) {
        const Secao r{Ini, QStringLiteral("Impostos") + indice(i, 3)};
        if (fimDeLista(r.t("Valor")))
            break;
        TImpostoCollectionItem& m = s.Imposto.New();
        lerCampos<TImpostoCollectionItem>(r, m, ini::kImposto, FpAOwner);
    }

    for (int i = 1; i <= ultimoIndice(3); ++i) {
        const Secao r{Ini, QStringLiteral("Despesas") + indice(i, 3)};
        if (fimDeLista(r.t("vDesp")))
            break;
        TDespesaCollectionItem& d = n.Despesa.New();
        lerCampos<TDespesaCollectionItem>(r, d, ini::kDespesa, FpAOwner);
    }

    for (int i = 1; i <= ultimoIndice(1); ++i) {
        const Secao r{Ini, QStringLiteral("Genericos") + indice(i, 1)};
        // Ends at the first missing section instead of a missing key, so an entry with both texts
        // blank is still added. One digit of index allows nine entries.
        if (!r.existe())
            break;
        TGenericosCollectionItem& g = n.Genericos.New();
        g.Titulo = r.t("Titulo");
        g.Descricao = r.t("Descricao");
    }

    LerIniQuartos(Ini);

    for (int i = 1; i <= ultimoIndice(3); ++i) {
        const Secao r{Ini, QStringLiteral("Itens") + indice(i, 3)};
        // The default "FIM" makes a missing section end the list in the same way as a written end
        // mark.
        const QString descricao = r.t("Descricao", "FIM");
        if (descricao == u"FIM")
            break;
        TItemServicoCollectionItem& it = s.ItemServico.New();
        it.Descricao = quebras(descricao);
        lerCampos<ini::ItemIni>(r, it, ini::kItemDescricao, FpAOwner);
        // Either key may carry the CNAE, with CodigoCnae preferred, and both fields end up with
        // the same text.
        it.CodigoCnae = r.t("CodigoCnae", r.t("idCnae"));
        it.idCnae = it.CodigoCnae;
        lerCampos<ini::ItemIni>(r, it, ini::kItemValores, FpAOwner);
        // The inner read supplies the default of the outer one, so the second key counts just when
        // the first gives nothing. The total below and OutrasRetencoes further on accept two names
        // in the same way.
        it.ValorRecebido = ini::DecimalTolerante(r.t("ValorRecebido", r.t("ValorTotalRecebido")));
        it.ValorTotal = ini::DecimalTolerante(r.t("ValorTotal", r.t("ValorServicos")));
        it.Tributavel = FpAOwner.StrToSimNao(ok, r.t("Tributavel", "1"));
        // Tests for the key itself, not its text. The numeric CodigoMunicipio below is derived
        // from whichever was taken, and is 0 when that is not a number.
        it.CodMunPrestacao = r.tem("CodigoMunicipio") ? r.t("CodigoMunicipio") : r.t("CodMunPrestacao");
        it.CodigoMunicipio = platform::intOrZero(it.CodMunPrestacao);
        it.CodigoPais = r.i("CodigoPais");
        it.CodigoTributacaoMunicipio = r.t("CodigoTributacaoMunicipio");
        it.CodigoNBS = r.t("CodigoNBS");
        lerCampos<ini::ItemIni>(r, it, ini::kItemTributacao, FpAOwner);
        it.PercentualCargaTributaria = r.d("PercentualCargaTributaria");
        it.ValorCargaTributaria = r.d("ValorCargaTributaria");
        lerCampos<ini::ItemIni>(r, it, ini::kItemPrestacao, FpAOwner);
        it.OutrasRetencoes = ini::DecimalTolerante(r.t("OutrasRetencoes", r.t("ValorOutrasRetencoes")));
        lerCampos<ini::ItemIni>(r, it, ini::kItemFinais, FpAOwner);
        it.AliqIBS = r.d("AliqIBS");
        it.AliqCBS = r.d("AliqCBS");
        // Item and deduction are matched by index: "Itens002" takes "Deducoes002". These are the
        // same sections the earlier loop turned into deductions of the whole service, so one
        // section can feed both places.
        if (const Secao ded{Ini, QStringLiteral("Deducoes") + indice(i, 3)}; ded.existe()) {
            TDadosDeducao& d = it.DadosDeducao;
            lerCampos<TDadosDeducao>(ded, d, ini::kDeducaoDoItem, FpAOwner);
        }
    }

    // Bound outside the section test because "tribFederal" and "totTrib" write to the same group
    // even when there is no "Valores" section.
    TValores& v = s.Valores;
    if (const Secao r{Ini, QStringLiteral("Valores")}; r.existe()) {
        lerCampos<TValores>(r, v, ini::kValores, FpAOwner);
        // Derived when the text gives no total, from amounts the table above has just filled:
        // services of 1000 with discounts of 50 and 30 give 920. Retentions are not subtracted in
        // this step.
        if (v.ValorTotalNotaFiscal == Decimal())
            v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
        lerCampos<TValores>(r, v, ini::kValoresFinais, FpAOwner);
    }

    if (const Secao r{Ini, QStringLiteral("ValoresNFSe")}; r.existe()) {
        lerCampos<TValoresNfse>(r, n.ValoresNfse, ini::kValoresNFSe, FpAOwner);
    }

    if (const Secao r{Ini, QStringLiteral("CondicaoPagamento")}; r.existe()) {
        TCondicaoPagamento& c = n.CondicaoPagamento;
        c.QtdParcela = r.i("QtdParcela");
        c.Condicao = FpAOwner.StrToCondicaoPag(ok, r.t("Condicao", "A_VISTA"));
        // Agora supplies the date used when none is given. It is a replaceable function, so a
        // caller can fix the clock and get repeatable results.
        c.DataVencimento = r.estrita("DataVencimento", Agora());
        c.InstrucaoPagamento = r.t("InstrucaoPagamento");
        c.CodigoVencimento = r.i("CodigoVencimento");
    }

    if (const Secao r{Ini, QStringLiteral("OrgaoGerador")}; r.existe()) {
        n.OrgaoGerador.CodigoMunicipio = r.t("CodigoMunicipio");
        n.OrgaoGerador.Uf = r.t("UF");
    }

    for (int i = 1; i <= ultimoIndice(2); ++i) {
        // Instalments are read whether or not "CondicaoPagamento" exists, up to 99 of them. Each
        // one without a due date takes Agora() as well.
        const Secao r{Ini, QStringLiteral("Parcelas") + indice(i, 2)};
        const QString parcela = r.t("Parcela", "FIM");
        if (parcela == u"FIM")
            break;
        TParcelasCollectionItem& p = n.CondicaoPagamento.Parcelas.New();
        p.Parcela = parcela;
        p.DataVencimento = r.estrita("DataVencimento", Agora());
        p.Valor = r.d("Valor");
        p.Condicao = FpAOwner.StrToCondicaoPag(ok, r.t("Condicao"));
    }

    if (const Secao r{Ini, QStringLiteral("ComercioExterior")}; r.existe()) {
        TComExterior& c = s.comExt;
        lerCampos<TComExterior>(r, c, ini::kComercioExteriorModo, FpAOwner);
        // Parsed with a comma as the separator; text that does not parse becomes zero instead of
        // raising an error.
        c.vServMoeda = Decimal::tryParse(r.t("vServMoeda"), QLatin1Char(',')).value_or(Decimal());
        lerCampos<TComExterior>(r, c, ini::kComercioExteriorMecanismos, FpAOwner);
    }

    if (const Secao r{Ini, QStringLiteral("Evento")}; r.existe()) {
        TEvento& e = s.Evento;
        lerCampos<TEvento>(r, e, ini::kEvento, FpAOwner);
        lerCampos<TEndereco>(r, e.Endereco, ini::kEnderecoLocal, FpAOwner);
    }

    if (const Secao r{Ini, QStringLiteral("tribFederal")}; r.existe()) {
        TtribFed& t = v.tribFed;
        lerCampos<TtribFed>(r, t, ini::kTribFederal, FpAOwner);
        v.CSTPis = StrToNFSeCSTPis(ok, r.t("CST"));
        // The federal amounts are copied to the flat fields of the values too, so code that reads
        // either place finds the same figures. Coming after "Valores", they replace what that
        // section gave for these fields.
        v.BaseCalculoPisCofins = t.vBCPisCofins;
        v.AliquotaPis = t.pAliqPis;
        v.AliquotaCofins = t.pAliqCofins;
        v.tpRetPisCofins = t.tpRetPisCofins;
    }

    if (const Secao r{Ini, QStringLiteral("totTrib")}; r.existe()) {
        TtotTrib& t = v.totTrib;
        t.pTotTribFed = r.d("pTotTribFed");
        t.pTotTribEst = r.d("pTotTribEst");
        t.pTotTribMun = r.d("pTotTribMun");
        t.vTotTribFed = r.d("vTotTribFed");
        t.vTotTribEst = r.d("vTotTribEst");
        t.vTotTribMun = r.d("vTotTribMun");
    }

    // Called without a test here, since both methods look for their own section and return when it
    // is absent.
    LerIniIBSCBSDPS(Ini, n.IBSCBS);
    LerIniIBSCBSNFSe(Ini, n.infNFSe.IBSCBS);
    return true;
}

// ---- IBS/CBS ----

void TNFSeRClass::LerIniIBSCBSDPS(const IniFile& Ini, TIBSCBSDPS& g)
{
    const Secao r{Ini, QStringLiteral("IBSCBSDPS")};
    // This section is the gate for the whole group: without it the references, "Destinatario",
    // "Imovel" and the values are not read, even if their own sections are there.
    if (!r.existe())
        return;
    bool ok = false;
    lerCampos<TIBSCBSDPS>(r, g, ini::kIBSCBSDPS, FpAOwner);

    for (int i = 1; i <= ultimoIndice(2); ++i) {
        // The Secao is a temporary, which is fine because t returns the text by value. A missing
        // section gives "FIM" and ends the list.
        const QString ref = Secao{Ini, QStringLiteral("gRefNFSe") + indice(i, 2)}.t("refNFSe", "FIM");
        if (ref == u"FIM")
            break;
        g.gRefNFSe.New().refNFSe = ref;
    }

    if (const Secao d{Ini, QStringLiteral("Destinatario")}; d.existe()) {
        TDadosdaPessoa& p = g.dest;
        lerCampos<TDadosdaPessoa>(d, p, ini::kPessoaDocumento, FpAOwner);
        p.cNaoNIF = StrToNaoNIF(ok, d.t("cNaoNIF", "0"));
        // The INI form calls this key RazaoSocial, while the XML reader takes the same field from
        // xNome.
        p.xNome = d.t("RazaoSocial");
        lerCampos<Tender>(d, p.ender, ini::kLogradouro<Tender>, FpAOwner);
        lerCampos<Tender>(d, p.ender, ini::kPessoaLocal, FpAOwner);
        lerCampos<TDadosdaPessoa>(d, p, ini::kPessoaContato, FpAOwner);
    }

    if (const Secao m{Ini, QStringLiteral("Imovel")}; m.existe()) {
        TDadosimovel& im = g.imovel;
        lerCampos<TDadosimovel>(m, im, ini::kImovel, FpAOwner);
        im.ender.CEP = m.t("CEP");
        // The street rows are one template used for both address types, the property's and the
        // recipient's, so a change to those keys affects both.
        lerCampos<TenderImovel>(m, im.ender, ini::kLogradouro<TenderImovel>, FpAOwner);
        lerCampos<TendExt>(m, im.ender.endExt, ini::kEnderecoExterior, FpAOwner);
    }
    LerIniValoresIBSCBS(Ini, g.valores);
}

void TNFSeRClass::LerIniValoresIBSCBS(const IniFile& Ini, Tvalorestrib& valores)
{
    bool ok = false;
    for (int i = 1; i <= ultimoIndice(4); ++i) {
        const Secao r{Ini, QStringLiteral("Documentos") + indice(i, 4)};
        // Any one of these four keys is enough to make an entry, as a document may be identified
        // by its key, by a number or by its supplier. The first section with none of them ends the
        // list, so the numbering must have no gaps.
        const QString chave = r.t("chaveDFe");
        const QString nDocFiscal = r.t("nDocFiscal");
        const QString nDoc = r.t("nDoc");
        const QString xNome = r.t("xNome");
        if (chave.isEmpty() && nDocFiscal.isEmpty() && nDoc.isEmpty() && xNome.isEmpty())
            break;
        TdocumentosCollectionItem& d = valores.gReeRepRes.documentos.New();
        d.dFeNacional.tipoChaveDFe = StrTotipoChaveDFe(r.t("tipoChaveDFe"));
        d.dFeNacional.xtipoChaveDFe = r.t("xTipoChaveDFe");
        d.dFeNacional.ChaveDFe = chave;
        d.docFiscalOutro.cMunDocFiscal = r.i("cMunDocFiscal");
        d.docFiscalOutro.nDocFiscal = nDocFiscal;
        d.docFiscalOutro.xDocFiscal = r.t("xDocFiscal");
        d.docOutro.nDoc = nDoc;
        d.docOutro.xDoc = r.t("xDoc");
        d.fornec.CNPJCPF = r.t("CNPJCPF");
        d.fornec.NIF = r.t("NIF");
        d.fornec.cNaoNIF = StrToNaoNIF(ok, r.t("cNaoNIF"));
        d.fornec.xNome = xNome;
        d.dtEmiDoc = r.estrita("dtEmiDoc");
        d.dtCompDoc = r.estrita("dtCompDoc");
        d.tpReeRepRes = StrTotpReeRepRes(r.t("tpReeRepRes"));
        d.xTpReeRepRes = r.t("xTpReeRepRes");
        d.vlrReeRepRes = r.d("vlrReeRepRes");
    }

    const Secao r{Ini, QStringLiteral("gIBSCBS")};
    // The documents read above stay in the record even when there is no "gIBSCBS" section.
    // "gTribRegular" and "gDif" depend on it and are ignored without it.
    if (!r.existe())
        return;
    TgIBSCBS& g = valores.trib.gIBSCBS;
    // Fills the converted code and its Original companion together, through the same helper as the
    // XML reader, so the two sources give alike records.
    LerCSTIBSCBS(r.t("CST"), g.CST, g.CSTOriginal);
    g.cClassTrib = r.t("cClassTrib");
    LerCCredPres(r.t("cCredPres"), g.cCredPres, g.cCredPresOriginal);
    if (const Secao t{Ini, QStringLiteral("gTribRegular")}; t.existe()) {
        LerCSTIBSCBS(t.t("CSTReg"), g.gTribRegular.CSTReg, g.gTribRegular.CSTRegOriginal);
        g.gTribRegular.cClassTribReg = t.t("cClassTribReg");
    }
    if (const Secao d{Ini, QStringLiteral("gDif")}; d.existe()) {
        g.gDif.pDifUF = d.d("pDifUF");
        g.gDif.pDifMun = d.d("pDifMun");
        g.gDif.pDifCBS = d.d("pDifCBS");
    }
}

void TNFSeRClass::LerIniIBSCBSNFSe(const IniFile& Ini, TIBSCBSNfse& g)
{
    const Secao r{Ini, QStringLiteral("IBSCBSNFSE")};
    if (!r.existe())
        return;
    lerCampos<TIBSCBSNfse>(r, g, ini::kIBSCBSNFSe, FpAOwner);
    if (const Secao v{Ini, QStringLiteral("IBSCBSValoresNFSE")}; v.existe())
        lerCampos<TvaloresIBSCBS>(v, g.valores, ini::kValoresIBSCBS, FpAOwner);
    const Secao tot{Ini, QStringLiteral("TotCIBS")};
    // Without "TotCIBS" the reading ends here, with the values above already stored; the group
    // sections below count just as parts of the totals.
    if (!tot.existe())
        return;
    TtotCIBS& t = g.totCIBS;
    t.vTotNF = tot.d("vTotNF");
    // The groups of the totals, each in a section of its own.
    const auto grupo = [&](const char* nome, auto& destino, const auto& campos) {
        // The row type is worked out from the destination and named outright, because template
        // deduction would not convert a table to the span that lerCampos takes.
        if (const Secao x{Ini, QString::fromLatin1(nome)}; x.existe())
            lerCampos<std::remove_cvref_t<decltype(destino)>>(x, destino, campos, FpAOwner);
    };
    // INI sections are flat, so the regular-taxation group of the totals needs a name of its own,
    // apart from the "gTribRegular" section that LerIniValoresIBSCBS reads. In the XML the two
    // groups share a name and are told apart by their parent.
    grupo("gTribRegularNFSe", t.gTribRegular, ini::kTribRegularNFSe);
    grupo("gTribCompraGov", t.gTribCompraGov, ini::kTribCompraGov);
    grupo("TotgIBS", t.gIBS, ini::kTotIBS);
    grupo("TotgCBS", t.gCBS, ini::kTotCBS);
}

} // namespace kiv::fiscal::nfse
