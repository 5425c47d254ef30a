/*
 * Writes one GerarNota document for a single RPS, with decimal commas and the issuer's data placed
 * according to the issuer's municipality. GerarXml sets the writer's options, opens the outer
 * group, stores the identifier and calls GerarCorpoNota, which decides whether the issuer gets a
 * group of its own. GerarDescricaoRps then writes service, customer, date and tax fields, taking
 * in the issuer's fields itself in the other case. Both choices rest on Valadares, so the issuer's
 * data appear exactly once.
 */
#include "fiscal/nfse-legacy/pnfsNFSeW_SigISS.h"

#include <QVariant>

namespace kiv::fiscal::nfselegado {

namespace {

using T = TZUDaTipoCampo;
using pnfsNFSeW::Digitos;

using pnfsNFSeW::moeda;

} // namespace

// The code is compared as plain text, without Digitos, so it matches only when stored as these
// seven digits and nothing else. The line break, the body and the description each ask this again
// and must get the same answer, so the issuer's municipality must not change while the document is
// written.
bool TNFSeW_SigISS::Valadares() const
{
    return NFSe->Prestador.Endereco.CodigoMunicipio == QLatin1String("3127701");
}

// The identifier joins number and series before padding: number 123 with series A gives "123A"
// behind eleven zeros.
bool TNFSeW_SigISS::GerarXml()
{
    Iniciar();
    TNFSe& n = *NFSe;
    // The options come before the first group, so the whole document is written under them.
    Gerador.Prefixo = Prefixo4;
    // One municipality has a fixed carriage return and line feed; the others use the configured
    // line break.
    Gerador.Opcoes.QuebraLinha = Valadares() ? QStringLiteral("\r\n") : QuebradeLinha;
    Gerador.Opcoes.DecimalChar = QLatin1Char(',');
    Gerador.wGrupo(QStringLiteral("GerarNota"));
    // Fifteen characters, zeros in front; a longer number and series are kept whole, so no two RPS share a name.
    n.InfID.ID = QString(Digitos(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie).rightJustified(15, QLatin1Char('0'));
    GerarCorpoNota();
    Gerador.wGrupo(QStringLiteral("/GerarNota"));
    return Concluir();
}

void TNFSeW_SigISS::GerarCorpoNota()
{
    // When this is skipped, GerarDescricaoRps writes the same fields inside its own group.
    if (!Valadares())
        GerarDadosPrestador(true);
    GerarDescricaoRps();
}

// comGrupo decides only whether the fields are wrapped in DadosPrestador; the fields and their
// order are the same both ways.
void TNFSeW_SigISS::GerarDadosPrestador(bool comGrupo)
{
    const TNFSe& n = *NFSe;
    if (comGrupo)
        Gerador.wGrupo(QStringLiteral("DadosPrestador"));
    Gerador.wCampo(T::tcStr, "#01", "ccm", 1, 15, 0, QString::number(n.Prestador.Usuario));
    // The limits of 11 and 14 admit the digits of a CPF as well as those of a CNPJ.
    Gerador.wCampo(T::tcStr, "#02", "cnpj", 11, 14, 1, Digitos(n.Prestador.Cnpj));
    // The password never enters the document: the sending layer fills it at call time.
    Gerador.wCampo(T::tcStr, "#03", "senha", 0, 10, 1, QString());
    Gerador.wCampo(T::tcStr, "#04", "crc", 1, 10, 0, n.Prestador.crc);
    Gerador.wCampo(T::tcStr, "#05", "crc_estado", 1, 2, 0, n.Prestador.crc_estado);
    Gerador.wCampo(T::tcDe2, "#06", "aliquota_simples", 1, 15, 0, n.Servico.Valores.AliquotaSN);
    if (comGrupo)
        Gerador.wGrupo(QStringLiteral("/DadosPrestador"));
}

void TNFSeW_SigISS::GerarDescricaoRps()
{
    const TNFSe& n = *NFSe;
    const TValores& v = n.Servico.Valores;
    const TDadosTomador& t = n.Tomador;
    Gerador.wGrupo(QStringLiteral("DescricaoRps"));
    if (Valadares())
        GerarDadosPrestador(false);
    // Zero means there is no legacy identifier, and the field is then left out.
    if (n.id_sis_legado != 0)
        Gerador.wCampo(T::tcStr, "#1", "id_sis_legado", 1, 15, 0, QString::number(n.id_sis_legado));
    Gerador.wCampo(T::tcStr, "#2", "servico", 1, 15, 1, Digitos(n.Servico.CodigoTributacaoMunicipio));
    Gerador.wCampo(T::tcStr, "#2", "situacao", 1, 2, 1, n.Situacao);
    Gerador.wCampo(T::tcDe4, "#3", "valor", 1, 15, 1, moeda(v.ValorServicos));
    Gerador.wCampo(T::tcDe4, "#4", "base", 1, 15, 1, moeda(v.BaseCalculo));
    Gerador.wCampo(T::tcStr, "#5", "descricaoNF", 1, 150, 0, n.Servico.Discriminacao);
    // The type goes by the document's digits: a CPF typed with its dots is still a person.
    const QString documento = Digitos(t.IdentificacaoTomador.CpfCnpj);
    // A type already set on the record wins; the rest is worked out only when it is empty. No
    // document gives "1", 11 digits "2", and 14 digits "3" or "4" depending on whether issuer and
    // customer share a municipality. A document of another length, say 9 digits, leaves the type
    // empty.
    QString tipo = t.IdentificacaoTomador.Tipo;
    if (tipo.isEmpty()) {
        if (documento.isEmpty())
            tipo = QStringLiteral("1");
        else if (documento.size() == 11)
            tipo = QStringLiteral("2");
        else if (documento.size() == 14)
            tipo = Digitos(n.Prestador.Endereco.CodigoMunicipio) == Digitos(t.Endereco.CodigoMunicipio)
                       ? QStringLiteral("3")
                       : QStringLiteral("4");
    }
    Gerador.wCampo(T::tcStr, "#6", "tomador_tipo", 1, 1, 1, tipo);
    Gerador.wCampo(T::tcStr, "#7", "tomador_cnpj", 1, 15, 1, documento);
    Gerador.wCampo(T::tcStr, "#8", "tomador_email", 1, 100, 0, t.Contato.Email);
    Gerador.wCampo(T::tcStr, "#9", "tomador_ie", 1, 15, 0, t.IdentificacaoTomador.InscricaoEstadual);
    Gerador.wCampo(T::tcStr, "#10", "tomador_im", 1, 15, 0, t.IdentificacaoTomador.InscricaoMunicipal);
    Gerador.wCampo(T::tcStr, "#11", "tomador_razao", 1, 100, 1, t.RazaoSocial);
    Gerador.wCampo(T::tcStr, "#12", "tomador_endereco", 1, 100, 1, t.Endereco.Endereco);
    Gerador.wCampo(T::tcStr, "#13", "tomador_numero", 1, 10, 0, t.Endereco.Numero);
    Gerador.wCampo(T::tcStr, "#13", "tomador_complemento", 1, 50, 0, t.Endereco.Complemento);
    Gerador.wCampo(T::tcStr, "#14", "tomador_bairro", 1, 100, 1, t.Endereco.Bairro);
    Gerador.wCampo(T::tcStr, "#15", "tomador_CEP", 1, 8, 1, Digitos(t.Endereco.CEP));
    Gerador.wCampo(T::tcStr, "#16", "tomador_cod_cidade", 1, 7, 1, Digitos(t.Endereco.CodigoMunicipio));
    Gerador.wCampo(T::tcStr, "#17", "tomador_fone", 1, 15, 0, t.Contato.Telefone);
    Gerador.wCampo(T::tcStr, "#18", "rps_num", 1, 15, 0, Digitos(n.IdentificacaoRps.Numero));
    Gerador.wCampo(T::tcStr, "#19", "rps_serie", 1, 3, 0, n.IdentificacaoRps.Serie);
    // Day, month and year are cut from one date: 5 March 2024 gives "05", "03" and "2024". An
    // invalid date gives three empty texts, and the fields have occurrence 0.
    const QDate emissao = pnfsNFSeW::DataHoraDe(n.DataEmissaoRps).date();
    Gerador.wCampo(T::tcStr, "#20", "rps_dia", 1, 2, 0, emissao.toString(QStringLiteral("dd")));
    Gerador.wCampo(T::tcStr, "#21", "rps_mes", 1, 2, 0, emissao.toString(QStringLiteral("MM")));
    Gerador.wCampo(T::tcStr, "#22", "rps_ano", 1, 4, 0, emissao.toString(QStringLiteral("yyyy")));
    const std::pair<const char*, const Moeda*> valores[] = {{"valor_inss", &v.ValorInss}, {"valor_ir", &v.ValorIr},
                                                            {"valor_pis", &v.ValorPis}, {"valor_cofins", &v.ValorCofins},
                                                            {"valor_csll", &v.ValorCsll}};
    // The counter runs on from the last fixed number, so valor_inss gets #23 and valor_csll #27. A
    // row inserted into the table shifts the numbers of the rows after it.
    int id = 23;
    for (const auto& [tag, valor] : valores)
        Gerador.wCampo(T::tcDe4, QStringLiteral("#%1").arg(id++), QLatin1String(tag), 1, 15, 0, moeda(*valor));
    Gerador.wGrupo(QStringLiteral("/DescricaoRps"));
}

} // namespace kiv::fiscal::nfselegado
