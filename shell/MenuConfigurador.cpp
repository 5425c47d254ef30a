/*
 * Keeps the configuration tool's menu as one constant table and answers from it: the top-level
 * captions, the whole table, or one entry by component name. The table is never written, so the
 * spans and pointers handed out stay valid for the whole run.
 */
#include "shell/MenuConfigurador.h"

namespace kiv::shell {

namespace {

// Row order is menu order, not code order: Y5150 stands before Y5130. The two flags are senha,
// then modal; {} leaves the shortcut empty.
constexpr ItemConfigurador kItens[] = {
    {u"&Parâmetros", u"Gerais", u"Gerais1", u"Y5010", u"Parâmetros Gerais", u"TfrmConf_Empresa", false, true, {}},
    {u"&Parâmetros", u"Arquivo INI", u"ArquivoINI1", u"Y5020", u"Arquivo INI", u"TfrmArquivo_Ini", false, true, {}},
    {u"&Parâmetros", u"Ajustes tributários", u"Ajustestributrios1", u"Y5030", u"Ajustes Tributários",
     u"TfrmAjustes_Tributarios", false, true, {}},
    {u"&Acessos", u"Usuários", u"Usurios1", u"Y5040", u"Cadastro de Usuários", u"TfrmCad_Usuarios", false, false,
     u"F5"},
    {u"&Acessos", u"Programas", u"Programas1", u"Y5050", u"Cadastro de Programas", u"TfrmCad_programa", false, true,
     {}},
    {u"Relatórios", u"Personalizados", u"Personalizados1", u"Y5060", u"Relatórios Personalizados",
     u"TfrmRel_Personalizados", false, true, {}},
    {u"Admin", u"Conf", u"Conf1", u"Y5070", u"Admin - Filiais", u"TfrmAdmin", true, true, {}},
    {u"Admin", u"Limpeza de Arquivos", u"LimpezadeArquivos1", u"Y5080", u"Limpeza de Arquivos", u"TfrmLimpa_Tabela",
     true, true, {}},
    {u"Admin", u"Importar KIV", u"ImportarKIV1", u"Y5090", u"Importar KIV", u"TfrmImportar_Kiv", true, true, {}},
    {u"Admin", u"Importar", u"Importar1", u"Y5100", u"Importar Planilhas", u"TfrmImportar", true, true, {}},
    {u"Admin", u"Tabelas Padrão", u"TabelasPadro1", u"Y5110", u"Tabelas Padrão", u"TfrmTabelas_Padrao", true, false,
     {}},
    {u"Admin", u"SQL", u"SQL1", u"Y5120", u"SQL do Configurador", u"TfrmSql", true, true, {}},
    {u"Admin", u"Certificados ICP-Brasil", u"CertificadosICPBrasil1", u"Y5150", u"Certificados ICP-Brasil",
     u"TfrmRaizes_Icp", true, true, {}},
    {u"&Sobre", u"Atualizar", u"Atualizar1", u"Y5130", u"Atualizar Estrutura", u"TfrmAtualiza", true, true, {}},
    {u"&Sobre", u"Sobre", u"Sobre1", u"Y5140", u"Sobre o Configurador", u"TfrmSobre", false, true, {}},
};

} // namespace

// Collects the distinct captions in the order of their first row, giving five, from "&Parâmetros"
// to "&Sobre", with the "&" kept.
QStringList menusConfigurador()
{
    QStringList out;
    for (const ItemConfigurador& i : kItens)
        if (!out.contains(i.menu.toString()))
            out << i.menu.toString();
    return out;
}

std::span<const ItemConfigurador> itensConfigurador()
{
    return kItens;
}

// Matches the exact component name, case included: "SQL1" gives the Y5120 row, "sql1" gives null.
// The pointer goes into the table, so the caller does not own it.
const ItemConfigurador* itemConfigurador(QStringView nome)
{
    for (const ItemConfigurador& i : kItens)
        if (i.nome == nome)
            return &i;
    return nullptr;
}

} // namespace kiv::shell
