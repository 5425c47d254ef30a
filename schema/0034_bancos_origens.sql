-- Public lists the registers pick from: the banks by their clearing (COMPE) code, and the origin of
-- the goods (the first digit of the item's ICMS situation).

create table bancos_compe (
  compe char(3) primary key,
  ispb char(8),
  nome_reduzido varchar(80),
  nome varchar(150),
  cnpj varchar(18)
);

create table origens_mercadoria (
  codigo char(1) primary key,
  descricao varchar(200)
);
